/*
 * Builds the whole page as one growing string. Html first boils each level's plays down to a Row,
 * then hands the same rows to the three chart functions and the table, so the order of the results
 * is the order everywhere on the page. Each chart takes its geometry from MakeFrame, begins its
 * body with Axes, adds its own shapes and lets Svg wrap the lot. The shapes carry class names that
 * kStyle colours. Rates are kept as fractions, 1 for 100%, until they are printed.
 */
#include "lab/PlaytestReport.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string_view>

namespace Zelk::Lab {

namespace {

// Text into HTML, for level names (a level file's path is the user's own text).
std::string Escape(std::string_view text) {
    // The input is read once and the result goes to a separate string, so the ampersand of a
    // replacement just written is not replaced a second time. Both quote marks are covered because
    // Svg puts escaped text inside a quoted attribute.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// What the charts and the table need of one level, worked out once in Html so that they cannot
// disagree. With 20 plays, 12 wins and 3 three-star plays, winRate is 0.6 and threeOfWins is 3 /
// 12 = 0.25.
struct Row {
    std::string name;
    LevelSummary s;
    double designed = 0; // the level's designed win rate
    double winRate = 0;
    double threeOfWins = 0; // share of the wins with three stars
};

// Every chart has the same frame: levels along x, a value along y, one column per level.
struct Frame {
    // Sizes are in SVG user units. The left margin holds the value labels; the bottom one holds
    // the level names, 16 below the plot, and the word "level" under them.
    int width;
    int height = 260;
    int left = 48, right = 16, top = 16, bottom = 40;
    std::size_t columns;

    // Needs columns to be at least 1, which MakeFrame sees to. With 32 columns in a width of 640
    // it gives (640 - 48 - 16) / 32 = 18.
    double Column() const { return static_cast<double>(width - left - right) / static_cast<double>(columns); }
    // The added 0.5 gives the middle of column i, so bars subtract half their width while labels
    // and dots use it as it is.
    double X(std::size_t i) const { return left + Column() * (static_cast<double>(i) + 0.5); }
    // SVG counts y downwards, hence 1 - fraction: with the default margins 0 lands at 220, 0.5 at
    // 118 and 1 at 16. A fraction outside 0 to 1 would land outside the plot.
    double Y(double fraction) const { return top + (height - top - bottom) * (1 - fraction); }
};

Frame MakeFrame(std::size_t columns) {
    // Up to 40 levels share the minimum width of 640; beyond that the chart grows by 14 per level,
    // so 100 levels give 1480. The values are matched to the fields by position and must follow
    // their order in Frame. Counting no levels as one column keeps Column() from dividing by zero.
    return Frame{static_cast<int>(std::max<std::size_t>(640, 80 + columns * 14)),
                 260,
                 48,
                 16,
                 16,
                 40,
                 std::max<std::size_t>(1, columns)};
}

// Grid lines and labels of the y axis (`ticks` values from 0 to `top`), and the level numbers under the
// columns (every one when they fit, else every fifth).
std::string Axes(const Frame& f, const std::vector<Row>& rows, double top, int ticks, const char* unit) {
    std::string out;
    // Both ends are drawn, so 5 ticks make six lines. `top` must be above 0, since each value is
    // divided by it to get its height.
    for (int t = 0; t <= ticks; ++t) {
        const double v = top * t / ticks;
        const double y = f.Y(v / top);
        out += fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" class="grid"/>)", f.left, y,
                           f.width - f.right, y);
        // The label ends 6 left of the plot, and the 4 added to y lowers the baseline so that the
        // text sits centred on its line. A `top` of 1 or less marks an axis of fractions, printed
        // times 100; a larger one is printed as it is.
        out += fmt::format(R"(<text x="{}" y="{:.1f}" class="ylabel">{}{}</text>)", f.left - 6, y + 4,
                           top <= 1.0 ? fmt::format("{:.0f}", v * 100) : fmt::format("{:.0f}", v), unit);
    }
    // At the minimum width 32 levels still get 18 each and are all labelled; with 33 the column is
    // about 17.5 and the labels thin out. The thinning goes by position in the list, not by level
    // number, and the first level keeps its label.
    const std::size_t every = f.Column() >= 18 ? 1 : 5;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if ((i + 1) % every == 0 || i == 0 || every == 1)
            out += fmt::format(R"(<text x="{:.1f}" y="{}" class="xlabel">{}</text>)", f.X(i),
                               f.height - f.bottom + 16, Escape(rows[i].name));
    out += fmt::format(R"(<text x="{}" y="{}" class="axis">level</text>)", f.width / 2, f.height - 6);
    return out;
}

std::string Svg(const Frame& f, const std::string& title, const std::string& body) {
    // The viewBox equals the size, so one unit in the body is one pixel. The title is escaped here
    // but the body goes in as it is, so whoever builds the body has to escape the names in it.
    return fmt::format(R"(<svg width="{0}" height="{1}" viewBox="0 0 {0} {1}" )"
                       R"(role="img" aria-label="{2}">{3}</svg>)",
                       f.width, f.height, Escape(title), body);
}

std::string WinChart(const std::vector<Row>& rows) {
    const Frame f = MakeFrame(rows.size());
    std::string body = Axes(f, rows, 1.0, 5, "%");
    const double bar = std::max(2.0, f.Column() * 0.7);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A rectangle hangs down from its top edge, so the height is the distance to the zero
        // line: a win rate of 0.75 gives y = 67 and a height of 220 - 67 = 153.
        const double y = f.Y(rows[i].winRate);
        // The same limit of 0.10 is used in Html for the count in the summary and for the marked
        // table cells; change the three together or the page contradicts itself. The distance uses
        // the designed rate before clamping.
        const double off = std::abs(rows[i].winRate - rows[i].designed);
        body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="win{}">)"
                            R"(<title>level {}: {:.1f}% won, designed {:.0f}%</title></rect>)",
                            f.X(i) - bar / 2, y, bar, f.Y(0) - y, off > 0.10 ? " off" : "",
                            Escape(rows[i].name), rows[i].winRate * 100, rows[i].designed * 100);
    }
    // SVG paints in document order, so the line and its dots come after the bars to lie on top of
    // them. The designed value is clamped for drawing because a profile may hold one outside 0 to
    // 1, which would leave the plot.
    std::string points;
    for (std::size_t i = 0; i < rows.size(); ++i)
        points += fmt::format("{:.1f},{:.1f} ", f.X(i), f.Y(std::clamp(rows[i].designed, 0.0, 1.0)));
    body += fmt::format(R"(<polyline points="{}" class="designed"/>)", points);
    for (std::size_t i = 0; i < rows.size(); ++i)
        body += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="2.5" class="designed-dot"/>)", f.X(i),
                            f.Y(std::clamp(rows[i].designed, 0.0, 1.0)));
    return Svg(f, "win rate per level against the designed curve", body);
}

std::string StarsChart(const std::vector<Row>& rows) {
    const Frame f = MakeFrame(rows.size());
    std::string body = Axes(f, rows, 1.0, 4, "%");
    const double bar = std::max(2.0, f.Column() * 0.8);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelSummary& s = rows[i].s;
        // The share already stacked under the next piece. With 2, 3, 4 and 1 plays of 10 at 0 to 3
        // stars, the pieces start at 0, 0.2, 0.5 and 0.9.
        double below = 0;
        for (int stars = 0; stars <= 3; ++stars) {
            const double share =
                s.plays ? static_cast<double>(s.stars[static_cast<std::size_t>(stars)]) / s.plays : 0;
            // Leaves out empty pieces, and with them the whole bar of a level without plays.
            // Skipping the addition below loses nothing, as the share is zero.
            if (share <= 0)
                continue;
            const double y0 = f.Y(below), y1 = f.Y(below + share);
            body +=
                fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="s{}">)"
                            R"(<title>level {}: {} of {} plays with {} star{}</title></rect>)",
                            f.X(i) - bar / 2, y1, bar, y0 - y1, stars, Escape(rows[i].name),
                            s.stars[static_cast<std::size_t>(stars)], s.plays, stars, stars == 1 ? "" : "s");
            below += share;
        }
    }
    return Svg(f, "stars per level", body);
}

std::string LeftChart(const std::vector<Row>& rows) {
    const Frame f = MakeFrame(rows.size());
    // Starting from 1 keeps the axis above zero when no level has anything left. Rounding up to a
    // multiple of 5 gives the five ticks whole numbers: a largest mean of 12.3 makes the top 15
    // and the steps 3. It also makes the top at least 5, so Axes does not take the values for
    // percentages.
    double top = 1;
    for (const Row& r : rows)
        top = std::max(top, r.s.leftAtWinMean);
    top = std::ceil(top / 5) * 5;
    std::string body = Axes(f, rows, top, 5, "");
    const double bar = std::max(2.0, f.Column() * 0.7);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = f.Y(rows[i].s.leftAtWinMean / top);
        body +=
            fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="{}">)"
                        R"(<title>level {}: {:.1f} {} left at a win</title></rect>)",
                        f.X(i) - bar / 2, y, bar, f.Y(0) - y, rows[i].s.time ? "seconds" : "moves",
                        Escape(rows[i].name), rows[i].s.leftAtWinMean, rows[i].s.time ? "seconds" : "moves");
    }
    return Svg(f, "moves or seconds left when the target was reached", body);
}

// The selectors are tied to the class names written by the chart functions and the table; s0 to s3
// are put together from the star count. The colours are repeated in the keys that Html writes, so
// change both.
constexpr const char* kStyle = R"(
body { font: 14px/1.4 sans-serif; color: #222; margin: 24px; background: #fcfbf7; }
h1 { font-size: 22px; margin: 0 0 4px; } h2 { font-size: 17px; margin: 28px 0 6px; }
p.note { color: #555; margin: 2px 0 8px; max-width: 60em; }
svg { background: #fff; border: 1px solid #ddd; display: block; }
.grid { stroke: #e4e4e4; stroke-width: 1; }
.ylabel { font-size: 11px; text-anchor: end; fill: #555; }
.xlabel { font-size: 10px; text-anchor: middle; fill: #555; }
.axis { font-size: 11px; text-anchor: middle; fill: #333; }
.win { fill: #6aa2d8; } .win.off { fill: #e08a4a; }
.designed { fill: none; stroke: #b0302a; stroke-width: 2; } .designed-dot { fill: #b0302a; }
.s0 { fill: #cfcfcf; } .s1 { fill: #f3d27a; } .s2 { fill: #e9a93a; } .s3 { fill: #b8731c; }
.moves { fill: #6fb36f; } .seconds { fill: #8f7ac8; }
.key span { display: inline-block; width: 12px; height: 12px; vertical-align: -2px; margin: 0 4px 0 12px; }
table { border-collapse: collapse; margin-top: 6px; }
th, td { border: 1px solid #ddd; padding: 3px 8px; text-align: right; }
th { background: #f0ede4; } td.off { background: #fbe3d2; } tr.unfinished td { background: #f6c9c9; }
)";

} // namespace

std::string PlaytestReport::Html(const std::vector<LevelPlays>& results, const PlaytestOptions& options) {
    std::vector<Row> rows;
    int offCurve = 0, unfinished = 0;
    for (const LevelPlays& level : results) {
        Row r;
        // A number above 0 marks a numbered level; any other level goes by its name, which is why
        // names are escaped wherever they are printed.
        r.name = level.level.number > 0 ? std::to_string(level.level.number) : level.level.name;
        r.s = Playtest::Summarise(level);
        // A level without a profile counts as designed for 0, and the two divisions below fall
        // back to 0 when there are no plays or no wins.
        r.designed = level.level.profile ? level.level.profile->ai_difficult : 0;
        r.winRate = r.s.plays ? static_cast<double>(r.s.wins) / r.s.plays : 0;
        r.threeOfWins = r.s.wins ? static_cast<double>(r.s.stars[3]) / r.s.wins : 0;
        offCurve += std::abs(r.winRate - r.designed) > 0.10 ? 1 : 0;
        unfinished += r.s.unfinished;
        rows.push_back(std::move(r));
    }

    std::string out = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Zelk play test</title>
<style>)";
    // Appended rather than passed through fmt as a format string, which would read the braces of
    // the CSS as placeholders.
    out += kStyle;
    out += "</style></head><body>\n";
    out += fmt::format("<h1>Zelk play test: {} level{}</h1>\n", rows.size(), rows.size() == 1 ? "" : "s");
    // The seed range includes both ends: 100 plays from seed 7 read "seeds 7 to 106". The max
    // keeps a count of 0 plays from turning into a huge unsigned number.
    out += fmt::format("<p class=\"note\">{} plays per level by the bot, seeds {} to {}, temperature {}. {} "
                       "level{} more than "
                       "10 points off the designed curve{}.</p>\n",
                       options.plays, options.seed,
                       options.seed + static_cast<std::uint64_t>(std::max(0, options.plays - 1)),
                       options.temperature, offCurve, offCurve == 1 ? " is" : "s are",
                       unfinished ? fmt::format("; <strong>{} play{} did not end</strong>", unfinished,
                                                unfinished == 1 ? "" : "s")
                                  : "");

    out += "<h2>Win rate against the designed curve</h2>\n";
    out += "<p class=\"note key\">Bars: the share of plays won<span style=\"background:#6aa2d8\"></span>"
           "within 10 points of the curve<span style=\"background:#e08a4a\"></span>further off. "
           "Line<span style=\"background:#b0302a\"></span>the designed win rate (each level's "
           "<code>ai_difficult</code>).</p>\n";
    out += WinChart(rows) + "\n";

    out += "<h2>Stars per level</h2>\n";
    out += "<p class=\"note key\">Share of plays ending with<span style=\"background:#cfcfcf\"></span>0"
           "<span style=\"background:#f3d27a\"></span>1<span style=\"background:#e9a93a\"></span>2"
           "<span style=\"background:#b8731c\"></span>3 stars.</p>\n";
    out += StarsChart(rows) + "\n";

    out += "<h2>Left when the target was reached</h2>\n";
    out += "<p class=\"note key\">Mean over the won plays, before the end-of-level bonus spends it:"
           "<span style=\"background:#6fb36f\"></span>moves<span style=\"background:#8f7ac8\"></span>seconds."
           "</p>\n";
    out += LeftChart(rows) + "\n";

    out += "<h2>Every level</h2>\n<table>\n<tr><th>level</th><th>plays</th><th>won</th><th>designed</th>"
           "<th>0 ★</th><th>1 ★</th><th>2 ★</th><th>3 ★</th><th>3 ★ of wins</th><th>left at a win</th>"
           "<th>score</th><th>spread</th><th>swaps</th><th>not ended</th></tr>\n";
    for (const Row& r : rows) {
        // Marks the cell of the win rate. In a row that also has unfinished plays the row's colour
        // wins there, as its selector in kStyle is the more specific one.
        const bool off = std::abs(r.winRate - r.designed) > 0.10;
        // The cells must keep the order of the header row above. Two of the placeholders are not
        // values but optional class attributes, empty for an ordinary row or cell.
        out += fmt::format(
            "<tr{}><td>{}</td><td>{}</td><td{}>{:.1f}%</td><td>{:.0f}%</td><td>{}</td><td>{}</td>"
            "<td>{}</td><td>{}</td><td>{:.0f}%</td><td>{:.1f} {}</td><td>{:.0f}</td><td>{:.0f}</td>"
            "<td>{:.1f}</td><td>{}</td></tr>\n",
            r.s.unfinished ? " class=\"unfinished\"" : "", Escape(r.name), r.s.plays,
            off ? " class=\"off\"" : "", r.winRate * 100, r.designed * 100, r.s.stars[0], r.s.stars[1],
            r.s.stars[2], r.s.stars[3], r.threeOfWins * 100, r.s.leftAtWinMean, r.s.time ? "s" : "mv",
            r.s.scoreMean, r.s.scoreSpread, r.s.swapsMean, r.s.unfinished);
    }
    out += "</table>\n</body></html>\n";
    return out;
}

} // namespace Zelk::Lab
