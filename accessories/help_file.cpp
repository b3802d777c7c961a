// Reading a topic of the help file and laying it out: its lines, their
// heights, its link zones and the document height; and the history of the
// topics loaded, which Back walks.

#include "platform/formats/help_file.h"

#include "accessories/help_internal.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"

namespace accessories {

HelpTopic HelpCurrent;
std::deque<int> HelpHistory;

namespace {

constexpr int kMarginTop = 10;
constexpr int kBelowLastLine = 25;

void HistoryPush(int topic) {
    if (static_cast<int>(HelpHistory.size()) == kHelpHistoryDepth)
        HelpHistory.pop_front();
    HelpHistory.push_back(topic);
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
    // Read in text mode, as the file was written: CR LF arrive as line feeds
    // and a Ctrl-Z ends the text.
    std::string text;
    char chunk[4096];
    while (size_t got = dos::fread(chunk, 1, sizeof chunk, file))
        text.append(chunk, got);
    dos::fclose(file);
    HelpCurrent.links.clear();
    HelpCurrent.lines.clear();
    HistoryPush(topic);
    std::optional<std::vector<std::string>> lines = formats::HelpTopicLines(text, topic);
    if (!lines)
        return 0;
    for (std::string& line : *lines)
        HelpCurrent.lines.push_back({std::move(line)});
    LayOut(HelpCurrent);
    return 1;
}

void HelpReset() {
    HelpCurrent = HelpTopic{};
    HelpHistory.clear();
    AccessoryHooks().help_progress = nullptr;
}

} // namespace accessories
