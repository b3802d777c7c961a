// The run-time library's system(): a secondary shell runs the line. It lives
// with the interpreter, so that the DOS services need not know the layer above.

#include "platform/command/command.h"
#include "platform/dos/dos.h"

namespace dos {

int system(std::string_view command) {
    return command::RunLine(command);
}

} // namespace dos
