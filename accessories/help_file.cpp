// Reading a topic of the help file and laying it out: its lines, their
// heights, its link zones and the document height; and the history of the
// topics loaded, which Back walks.

#include "accessories/help_internal.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"

namespace accessories {

HelpTopic HelpCurrent;
std::deque<int> HelpHistory;
std::function<void(int)> HelpProgressHook;

namespace {

constexpr int kMarginTop = 10;
constexpr int kBelowLastLine = 25;

void HistoryPush(int topic) {
    if (static_cast<int>(HelpHistory.size()) == kHelpHistoryDepth)
        HelpHistory.pop_front();
    HelpHistory.push_back(topic);
}

// Reads up to the marker of the topic. "@" characters pair up in the order
// they come; a marker whose text is not a number matches nothing.
bool FindMarker(dos::File* file, int topic) {
    bool inside = false;
    std::string number;
    for (int c = dos::fgetc(file); c != dos::EOF_; c = dos::fgetc(file)) {
        if (c == '@') {
            if (inside && HelpParseNumber(number) == topic)
                return true;
            inside = !inside;
            number.clear();
        } else if (inside && number.size() < 16) {
            number.push_back(static_cast<char>(c));
        }
    }
    return false;
}

// The topic's lines up to the first "^" (its line is not the topic's) or
// the end of the file. Lines are cut at 127 characters and the topic at 536
// lines, so nothing is ever kept past the limits.
void ReadLines(dos::File* file, std::vector<HelpLine>& lines) {
    std::string text;
    for (int c = dos::fgetc(file); c != dos::EOF_; c = dos::fgetc(file)) {
        if (c == '^')
            return;
        if (c == '\n') {
            lines.push_back({std::move(text)});
            text.clear();
            if (static_cast<int>(lines.size()) == kHelpTopicLines)
                return;
        } else if (c != '\r' && static_cast<int>(text.size()) < kHelpLineChars) {
            text.push_back(static_cast<char>(c));
        }
    }
    if (!text.empty())
        lines.push_back({std::move(text)});
}

// Lays the topic out as HelpDrawPage draws it at scroll offset 0.
void LayOut(HelpTopic& topic) {
    HelpPen pen = HelpStartPen();
    int y = kMarginTop;
    int total = 0;
    for (HelpLine& line : topic.lines) {
        HelpMeasureLine(line, pen);
        y += line.height;
        total += line.height;
        line.right = HelpWalkLine(line.text, pen, y, line.font, false, &topic.links);
    }
    topic.document_height = total + kBelowLastLine;
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
}

} // namespace

int HelpLoadTopic(std::string_view file_name, int topic) {
    dos::File* file = dos::fopen(file_name, "rt");
    if (file == nullptr)
        return 0;
    HelpCurrent.links.clear();
    HelpCurrent.lines.clear();
    HistoryPush(topic);
    if (!FindMarker(file, topic)) {
        dos::fclose(file);
        return 0;
    }
    ReadLines(file, HelpCurrent.lines);
    LayOut(HelpCurrent);
    dos::fclose(file);
    return 1;
}

void HelpReset() {
    HelpCurrent = HelpTopic{};
    HelpHistory.clear();
    HelpProgressHook = nullptr;
}

} // namespace accessories
