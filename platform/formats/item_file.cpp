#include "platform/formats/item_file.h"

#include "platform/formats/text_reading.h"

namespace formats {

std::string ItemText(const ProgramItem& item, std::string_view place) {
    return item.title + "\n" + item.icon_file + "\n" + std::string(place) + "\n" + item.command +
           "\n";
}

ProgramItem ProgramItemFromText(std::string_view text) {
    TextCursor in{text};
    ProgramItem item;
    in.RestOfLine(item.title, kItemTextLimit);
    std::string word;
    if (in.Word(word))
        item.icon_file = word.substr(0, kItemIconNameLimit);
    in.Word(word); // the screen's extent at writing
    in.Word(word);
    std::string rest; // of the numbers' line, with its line end
    in.RestOfLine(rest, kItemTextLimit);
    in.RestOfLine(item.command, kItemCommandLimit);
    return item;
}

} // namespace formats
