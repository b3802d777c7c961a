#include "tools/formats/help_file.h"

#include "platform/formats/help_file.h"
#include "tools/formats/source_text.h"
#include "tools/formats/text_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace formats {

namespace {

// The viewer's limits.
constexpr size_t kLineChars = kHelpLineChars;
// The messages in CheckTopic spell these limits out as 536, 127 and 64, so a changed limit needs
// its message changed too.
constexpr size_t kTopicLines = kHelpTopicLines;
constexpr size_t kTopicLinks = kHelpTopicLinks;

// The lines are views into the caller's text, which must outlive the topic. Entry i of `lines`
// comes from source line first_line + i; `links` stays empty until CheckMarkup has run.
struct Topic {
    int number = 0;
    int first_line = 0; // source line of the marker, which holds the first line
    std::vector<std::string_view> lines;
    std::vector<std::pair<int, int>> links; // target, source line
};

// False for an empty text. The cast is needed because isdigit is undefined for negative char
// values.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Gives -1 for whatever is not a number from 0 to 32767. More than five characters are refused
// before parsing, so "000012" fails although its value is small.
int Number(std::string_view s) {
    long value = 0;
    return s.size() <= 5 && ParseInteger(s, 0, 32767, &value) ? static_cast<int>(value) : -1;
}

// What is wrong with the markup of one line; links found go to `topic`.
std::string CheckMarkup(std::string_view line, int line_number, Topic& topic) {
    // Each command is stepped over whole, so its characters are not read as the start of another:
    // in "`b%" the "%" belongs to the attribute command and opens no link.
    for (size_t at = 0; at < line.size();) {
        char c = line[at];
        // "~F2S06C00B0~" has font 2, size 06, colour 00 and bold 0. Only the length and the digit
        // positions are tested; the characters at 1, 3, 6, 9 and 11 may be anything.
        if (c == '~') {
            std::string_view command = line.substr(at, 12);
            if (command.size() < 12 || !std::isdigit(static_cast<unsigned char>(command[2])) ||
                !AllDigits(command.substr(4, 2)) || !AllDigits(command.substr(7, 2)) ||
                !std::isdigit(static_cast<unsigned char>(command[10])))
                return "a font command is \"~\" and 11 more: font digit at 2, size at 4-5, "
                       "colour at 7-8, bold at 10 (\"~F2S06C00B0~\")";
            int size = Number(command.substr(4, 2));
            int colour = Number(command.substr(7, 2));
            if (size < 1 || size > 10 || colour > 15)
                return "a font command's size is 1 to 10 and its colour 0 to 15";
            at += 12;
        } else if (c == '`') {
            // The length is tested first, so that line[at + 1] exists.
            if (line.size() - at < 3 ||
                std::string_view("BbUuo]>").find(line[at + 1]) == std::string_view::npos)
                return "an attribute command is \"`\", one of B b U u o ] >, and one more "
                       "character";
            at += 3;
        } else if (c == '%') {
            // A missing "%" is carried on as npos, so one test of `fourth` covers all three.
            // Searching from npos + 1 would wrap to 0 and find the link's own first "%" again.
            size_t second = line.find('%', at + 1);
            size_t third = second == std::string_view::npos ? second : line.find('%', second + 1);
            size_t fourth = third == std::string_view::npos ? third : line.find('%', third + 1);
            if (fourth == std::string_view::npos)
                return "a link is \"%n%text%hidden%\" within one line";
            // In "%12%Fonts%x%" the later signs are at 3, 9 and 11: the target is 12, the shown
            // text "Fonts", and reading goes on at 12. An empty shown text is refused, an empty
            // hidden part is not.
            int target = Number(line.substr(at + 1, second - at - 1));
            if (target < 0 || third == second + 1)
                return "a link needs a topic number and a text to show";
            // Repeated targets are kept, so each counts towards the topic's limit.
            topic.links.push_back({target, line_number});
            at = fourth + 1;
        } else {
            ++at;
        }
    }
    return {};
}

// The number of links can be tested only after the loop, since CheckMarkup adds them line by line.
// The rest of the marker's line counts as a line even when it is empty.
std::string CheckTopic(Topic& topic, std::string_view file) {
    if (topic.lines.size() > kTopicLines)
        return SourceError(file, topic.first_line, "a topic holds at most 536 lines");
    for (size_t i = 0; i < topic.lines.size(); ++i) {
        int line_number = topic.first_line + static_cast<int>(i);
        if (topic.lines[i].size() > kLineChars)
            return SourceError(file, line_number, "a topic line holds at most 127 characters");
        std::string error = CheckMarkup(topic.lines[i], line_number, topic);
        if (!error.empty())
            return SourceError(file, line_number, error);
    }
    if (topic.links.size() > kTopicLinks)
        return SourceError(file, topic.first_line, "a topic holds at most 64 links");
    return {};
}

// A line feed at the very end adds no empty line: "a\n" gives one line, "a\n\nb" three, and an
// empty text none. A last line without a line feed is kept.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The topics of the file in order, or the message for the first fault.
std::string ReadTopics(std::string_view text, std::string_view file, std::vector<Topic>& topics) {
    std::vector<std::string_view> lines = SplitLines(text);
    // Points into `topics`, where push_back may move the elements. That does no harm because a
    // topic is added only while `open` is null, and `open` is set anew right after.
    Topic* open = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        int line_number = static_cast<int>(i) + 1;
        if (open != nullptr) {
            size_t caret = line.find('^');
            // Only a line that is exactly "^" closes the topic; "^" with a blank after it falls
            // through to the refusal below.
            if (caret == 0 && line.size() == 1) {
                open = nullptr;
                continue;
            }
            if (caret != std::string_view::npos)
                return SourceError(file, line_number, "a topic ends with a line \"^\" of its own");
            if (line.find('@') != std::string_view::npos)
                return SourceError(file, line_number, "\"@\" stands only in markers");
            open->lines.push_back(line);
            continue;
        }
        // Between topics only "@" counts, so a "^" there is ignored, while an "@" in a comment is
        // read as a marker.
        size_t at = line.find('@');
        if (at == std::string_view::npos)
            continue; // between topics: skipped by the viewer
        // In "@12@Fonts" `close` is 3, the number 12 and the first line "Fonts". Text in front of
        // the marker is dropped.
        size_t close = line.find('@', at + 1);
        int number =
            close == std::string_view::npos ? -1 : Number(line.substr(at + 1, close - at - 1));
        // This also catches a missing second "@", so `close` is a real position in the lines
        // below.
        if (number < 0)
            return SourceError(file, line_number, "a marker is \"@\", a topic number and \"@\"");
        if (line.substr(close + 1).find('@') != std::string_view::npos)
            return SourceError(file, line_number, "one marker a line");
        topics.push_back({number, line_number, {}, {}});
        open = &topics.back();
        // The rest of the marker's line is the topic's first line.
        open->lines.push_back(line.substr(close + 1));
    }
    if (open != nullptr)
        return SourceError(file, open->first_line, "the topic has no \"^\" line at its end");
    return {};
}

// Works in three passes: numbers are unique and 0 is among them, every target exists, every topic
// can be reached. The walk relies on the second pass, since by_number[] would insert a null
// pointer for an unknown number.
std::string CheckLinks(const std::vector<Topic>& topics, std::string_view file) {
    std::map<int, const Topic*> by_number;
    for (const Topic& topic : topics)
        if (!by_number.emplace(topic.number, &topic).second)
            return SourceError(file, topic.first_line,
                               "topic " + std::to_string(topic.number) + " comes twice");
    if (by_number.count(0) == 0)
        return SourceError(file, 1, "topic 0, the contents page, is missing");
    for (const Topic& topic : topics)
        for (auto [target, line] : topic.links)
            if (by_number.count(target) == 0)
                return SourceError(file, line,
                                   "a link to topic " + std::to_string(target) +
                                       ", which the file does not hold");
    // A number is marked as reached before it is queued, so loops of links end and each topic is
    // visited once. With links 0 to 1, 1 to 0 and 2 to 1, topics 0 and 1 are reached and 2 is
    // refused.
    std::set<int> reached = {0};
    std::vector<int> todo = {0};
    while (!todo.empty()) {
        int number = todo.back();
        todo.pop_back();
        for (auto link : by_number[number]->links)
            if (reached.insert(link.first).second)
                todo.push_back(link.first);
    }
    for (const Topic& topic : topics)
        if (reached.count(topic.number) == 0)
            return SourceError(file, topic.first_line,
                               "topic " + std::to_string(topic.number) +
                                   " cannot be reached from the contents");
    return {};
}

} // namespace

// After the first message the remaining topics are passed over, which keeps that message. Faults
// in markers are found before faults in markup, even when the markup stands earlier in the file.
std::string CheckHelpLayout(std::string_view text, std::string_view file) {
    std::vector<Topic> topics;
    std::string error = ReadTopics(text, file, topics);
    for (Topic& topic : topics)
        if (error.empty())
            error = CheckTopic(topic, file);
    return error.empty() ? CheckLinks(topics, file) : error;
}

Result<std::vector<uint8_t>> CompileHelp(std::string_view text, std::string_view file) {
    return CompileLaidOutText(CheckHelpLayout, text, file);
}

Result<std::string> DecompileHelp(std::span<const uint8_t> bytes, std::string_view file) {
    return DecompileLaidOutText(CheckHelpLayout, bytes, file);
}

} // namespace formats
