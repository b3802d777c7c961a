// libFuzzer target for the help viewer's reader of the help file: the input
// is the help file, and several topics are loaded from it, laid out and drawn
// into the text area of the help window, with graphics open and the fonts of
// the disk as the viewer has them. Any bytes give a topic within the limits
// (lines, line length, links, the document height their sum) or a refusal,
// never a read past the input; history stays within its depth.
//
//   scripts/fuzz --only accessories_help_fuzz

#include "accessories/help.h"
#include "platform/machine/testing.h"
#include "toolkit/dialog.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// The help window's text area, as the viewer draws into it.
toolkit::Control TextArea() {
    constexpr toolkit::ControlSlot kTextArea[] = {{3, toolkit::ControlType::ListBox}};
    toolkit::Window* window = toolkit::WindowOpen("HELP1.WIN", "Help", kTextArea);
    Check(window != nullptr);
    toolkit::Control area = *toolkit::Kit().ControlList[3];
    area.on_step = nullptr;
    toolkit::WindowClose(window);
    return area;
}

machine::TestMachine& Machine() {
    static machine::TestMachine machine;
    static bool ready = [] {
        Check(machine.CopyFromDisk({"EGAVGA.BGI", "HELP1.WIN", "TRIP.CHR", "LITT.CHR", "SANS.CHR",
                                    "GOTH.CHR", "SCRI.CHR", "SIMP.CHR", "TSCR.CHR", "LCOM.CHR",
                                    "EURO.CHR", "BOLD.CHR"}));
        toolkit::ToolkitReset();
        toolkit::GraphicsOpen(0, 0, 1);
        accessories::HelpReset();
        return true;
    }();
    (void)ready;
    return machine;
}

// What a loaded topic must hold.
void CheckTopic(const accessories::HelpTopic& topic) {
    Check(topic.lines.size() <= static_cast<size_t>(accessories::kHelpTopicLines));
    Check(topic.links.size() <= static_cast<size_t>(accessories::kHelpTopicLinks));
    int total = 0;
    for (const accessories::HelpLine& line : topic.lines) {
        Check(line.text.size() <= static_cast<size_t>(accessories::kHelpLineChars));
        Check(line.text.find_first_of("\r\n") == std::string::npos);
        Check(line.font >= 0 && line.font < accessories::kHelpFonts);
        Check(line.height > 4);
        total += line.height;
    }
    Check(topic.document_height == total + 25);
    for (const accessories::HelpLink& link : topic.links)
        Check(link.target >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    machine::TestMachine& machine = Machine();
    static const toolkit::Control area = TextArea();
    machine.WriteFile("F.DOC", std::string(reinterpret_cast<const char*>(data), size));
    // The contents, topics of the shipped file, and one it does not have.
    bool from_top = true;
    for (int topic : {0, 1, 9, 15, 99}) {
        int found = accessories::HelpLoadTopic("F.DOC", topic);
        Check(found == 0 || found == 1);
        Check(!accessories::HelpHistory.empty() && accessories::HelpHistory.back() == topic);
        Check(accessories::HelpHistory.size() <=
              static_cast<size_t>(accessories::kHelpHistoryDepth));
        if (found == 0)
            continue;
        CheckTopic(accessories::HelpCurrent);
        // Drawn from the top, or scrolled half way with only the bands
        // cleared, in turn (drawing is most of the time a run takes).
        if (from_top)
            accessories::HelpDrawPage(area, 0, 1);
        else
            accessories::HelpDrawPage(area, accessories::HelpCurrent.document_height / 2, 0);
        from_top = !from_top;
    }
    return 0;
}
