/*
 * Builds one self-contained HTML page from a finished play test: style sheet and SVG charts are
 * written into a single string. PlaytestReport::Html first turns each level's plays into a Row,
 * then writes the verdict, the comparison with an earlier run, three kinds of chart, the table and
 * a section per level, so these parts share the figures computed once at the start. The chart
 * helpers draw through Frame, which maps column numbers and fractions to pixels. Text from outside
 * is escaped where it enters the markup, and the helpers that join finished pieces expect it to be
 * escaped already.
 */
#include "lab/PlaytestReport.h"

#include "core/FieldTarget.h"
#include "core/Limitation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <string_view>
#include <utility>

namespace Zelk::Lab {

namespace {

// Text into HTML, for level names (a level file's path is the user's own text).
std::string Escape(std::string_view text) {
    // One pass over the input, so an ampersand written by a replacement is not replaced again:
    // `a<b&c` becomes `a&lt;b&amp;c`. Escaping a string twice would show `&lt;` on the page as
    // text, so each value goes through here once. Both kinds of quote are replaced too, which lets
    // the result stand inside a quoted attribute as well as between tags.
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
        // The bytes of a multi-byte UTF-8 character match none of the cases and pass through
        // unchanged.
        default:
            out += c;
        }
    }
    return out;
}

// One level as the charts and the table see it, filled in by Html. `name` is the level's number
// when it has one, else its name; it also serves as the section's anchor and as the key into the
// baseline. At most one of `off` and `unsure` is set.
struct Row {
    std::string name;
    LevelSummary s;
    WinRate rate;
    // From 0 to 1 like the rates; 0 when the level has no profile.
    double designed = 0;    // the level's designed win rate
    double threeOfWins = 0; // share of the wins with three stars
    bool off = false;       // off the curve beyond chance
    bool unsure = false;    // more than 10 points off, but within chance
};

// Takes a share from 0 to 1 and rounds to whole percent: 0.564 gives "56%".
std::string Percent(double share) {
    return fmt::format("{:.0f}%", share * 100);
}

// "56–81%": an interval as the page shows it.
std::string Range(const WinRate& r) {
    return fmt::format("{:.0f}–{:.0f}%", r.low * 100, r.high * 100);
}

// The target is the id that LevelSection writes, `level-` and the escaped row name; the two must
// be built the same way or the links in the table lead nowhere.
std::string LevelLink(const std::string& name) {
    return fmt::format("<a href=\"#level-{0}\">{0}</a>", Escape(name));
}

// Every chart has the same frame: levels along x, a value along y, one column per level.
struct Frame {
    // Pixels. With the default height and margins the plot is 260 - 16 - 40 = 204 high.
    int width;
    int height = 260;
    int left = 48, right = 16, top = 16, bottom = 40;
    // At least 1, which MakeFrame sees to, because Column() divides by it.
    std::size_t columns;

    double Column() const { return static_cast<double>(width - left - right) / static_cast<double>(columns); }
    // The middle of column `i`, counted from 0. With 10 columns in a frame 640 wide a column is
    // 576 / 10 = 57.6 pixels, so X(0) is 48 + 28.8 = 76.8.
    double X(std::size_t i) const { return left + Column() * (static_cast<double>(i) + 0.5); }
    // SVG's y grows downwards, hence the `1 - fraction`: Y(0) is 220, the base line, and Y(1) is
    // 16, the top of the plot. Nothing is clamped here, so a value outside 0 to 1 lands outside
    // the plot.
    double Y(double fraction) const { return top + (height - top - bottom) * (1 - fraction); }
};

// The width grows with the number of levels but does not go below 640: 40 levels still fit in 640
// (80 + 40 * 14), 100 levels need 1480. The margins take 64 of the 80, so a column stays wider
// than 14 pixels.
Frame MakeFrame(std::size_t columns) {
    // The values are given by position, so they must follow the order in which Frame declares its
    // members.
    return Frame{static_cast<int>(std::max<std::size_t>(640, 80 + columns * 14)),
                 260,
                 48,
                 16,
                 16,
                 40,
                 std::max<std::size_t>(1, columns)};
}

// Grid lines and labels of the y axis (`ticks` values from 0 to `top`), the axis's name, and the level
// numbers under the columns (every one when they fit, else every fifth).
std::string Axes(const Frame& f, const std::vector<const Row*>& rows, double top, int ticks, const char* unit,
                 const char* yName) {
    // `top` must be above 0, since the loop divides by it. It also picks the scale: up to 1.0 the
    // values are shares and are printed times 100, above that they are printed as they are.
    // LeftChart's top is at least 5, so its moves and seconds stay plain numbers.
    std::string out;
    for (int t = 0; t <= ticks; ++t) {
        const double v = top * t / ticks;
        const double y = f.Y(v / top);
        out += fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" class="grid"/>)", f.left, y,
                           f.width - f.right, y);
        out += fmt::format(R"(<text x="{}" y="{:.1f}" class="ylabel">{}{}</text>)", f.left - 6, y + 4,
                           top <= 1.0 ? fmt::format("{:.0f}", v * 100) : fmt::format("{:.0f}", v), unit);
    }
    // A frame 640 wide has 576 pixels for columns, so 32 levels get 18 pixels each and all are
    // labelled. With 33 the columns are narrower, and labels go under the 1st, 5th, 10th column
    // and so on; that counts positions, not level numbers.
    const std::size_t every = f.Column() >= 18 ? 1 : 5;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if ((i + 1) % every == 0 || i == 0 || every == 1)
            out += fmt::format(R"(<text x="{:.1f}" y="{}" class="xlabel">{}</text>)", f.X(i),
                               f.height - f.bottom + 16, Escape(rows[i]->name));
    out += fmt::format(R"(<text x="{}" y="{}" class="axis">level</text>)", f.width / 2, f.height - 6);
    // The raw string needs its own delimiter: the text holds `)"` after the rotation, which would
    // end a plain R"( string there.
    out += fmt::format(R"svg(<text x="12" y="{}" class="axis" transform="rotate(-90 12 {})">{}</text>)svg",
                       f.height / 2 - 10, f.height / 2 - 10, yName);
    return out;
}

// `title` is plain text and is escaped here; `body` is finished markup and goes in as it is, so
// its builder must have escaped the names in it.
std::string Svg(const Frame& f, const std::string& title, const std::string& body) {
    return fmt::format(R"(<svg width="{0}" height="{1}" viewBox="0 0 {0} {1}" )"
                       R"(role="img" aria-label="{2}">{3}</svg>)",
                       f.width, f.height, Escape(title), body);
}

// Pointers let Axes take either all rows or the part that LeftChart picks, without copying them.
// They point into the caller's vector, which must outlive them and not grow meanwhile.
std::vector<const Row*> All(const std::vector<Row>& rows) {
    std::vector<const Row*> out;
    for (const Row& r : rows)
        out.push_back(&r);
    return out;
}

// Bars of the win rate with their 95 % intervals as whiskers, over the designed curve and its ± 10 point
// band.
std::string WinChart(const std::vector<Row>& rowsIn) {
    const std::vector<const Row*> rows = All(rowsIn);
    const Frame f = MakeFrame(rows.size());
    // SVG paints in document order, so the order of the appends below is the stacking: grid, band,
    // bars, designed line, and the whiskers on top where a bar cannot hide them.
    std::string body = Axes(f, rows, 1.0, 5, "%", "won");
    // The band, as one shape from the left of the first column to the right of the last.
    std::string upper, lower;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double d = rows[i]->designed;
        // The edges of the column rather than its middle, so neighbouring columns meet and the
        // band has no gaps; it changes height in steps where the design changes.
        const double x0 = f.X(i) - f.Column() / 2, x1 = f.X(i) + f.Column() / 2;
        // Cut to the plot: a design of 95% has its band end at 100%, not 105%.
        const double hi = f.Y(std::clamp(d + WinRate::kTolerance, 0.0, 1.0));
        const double lo = f.Y(std::clamp(d - WinRate::kTolerance, 0.0, 1.0));
        upper += fmt::format("{:.1f},{:.1f} {:.1f},{:.1f} ", x0, hi, x1, hi);
        // The lower edge is put in front of what is already there, so it runs from right to left.
        // Following the upper edge, which runs from left to right, it closes the outline; appended
        // in the same direction the polygon would cross itself.
        lower = fmt::format("{:.1f},{:.1f} {:.1f},{:.1f} ", x1, lo, x0, lo) + lower;
    }
    body += fmt::format(R"(<polygon points="{}{}" class="band"/>)", upper, lower);
    const double bar = std::max(2.0, f.Column() * 0.7);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = *rows[i];
        // A rect is placed by its upper left corner, so the bar starts at the rate's y and its
        // height is the distance down to Y(0).
        const double y = f.Y(r.rate.rate);
        body +=
            fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="win{}">)"
                        R"(<title>level {}: {:.1f}% won of {} plays (95% interval {}), designed {}{}</title>)"
                        R"(</rect>)",
                        f.X(i) - bar / 2, y, bar, f.Y(0) - y,
                        r.off      ? " off"
                        : r.unsure ? " unsure"
                                   : "",
                        Escape(r.name), r.rate.rate * 100, r.rate.plays, Range(r.rate), Percent(r.designed),
                        r.off ? ": off the curve" : "");
    }
    // The line goes through the middles of the columns, unlike the band, which uses their edges.
    std::string points;
    for (std::size_t i = 0; i < rows.size(); ++i)
        points += fmt::format("{:.1f},{:.1f} ", f.X(i), f.Y(std::clamp(rows[i]->designed, 0.0, 1.0)));
    body += fmt::format(R"(<polyline points="{}" class="designed"/>)", points);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = *rows[i];
        const double x = f.X(i), cap = std::max(1.5, bar * 0.3);
        // The larger rate has the smaller y. The path draws the upright from `hi` to `lo`, then a
        // cap across each end.
        const double hi = f.Y(r.rate.high), lo = f.Y(r.rate.low);
        body += fmt::format(
            R"(<path d="M{0:.1f} {1:.1f}V{2:.1f}M{3:.1f} {1:.1f}H{4:.1f}M{3:.1f} {2:.1f}H{4:.1f}" )"
            R"(class="whisker"/>)",
            x, hi, lo, x - cap, x + cap);
    }
    return Svg(f, "win rate per level with its 95% interval against the designed curve", body);
}

// One stacked bar per level, from no stars at the bottom to three at the top. The classes s0 to s3
// pick the colours in the style sheet, and the legend in Html repeats those colours.
std::string StarsChart(const std::vector<Row>& rowsIn) {
    const std::vector<const Row*> rows = All(rowsIn);
    const Frame f = MakeFrame(rows.size());
    std::string body = Axes(f, rows, 1.0, 4, "%", "plays");
    const double bar = std::max(2.0, f.Column() * 0.8);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelSummary& s = rows[i]->s;
        // The share already stacked, and so the lower edge of the next piece. With 10, 5, 15 and
        // 20 of 50 plays the pieces run 0 to 0.2, 0.2 to 0.3, 0.3 to 0.6 and 0.6 to 1.
        double below = 0;
        for (int stars = 0; stars <= 3; ++stars) {
            const double share =
                s.plays ? static_cast<double>(s.stars[static_cast<std::size_t>(stars)]) / s.plays : 0;
            // Skips pieces of no height. A level without plays has only shares of 0 and leaves its
            // column empty.
            if (share <= 0)
                continue;
            const double y0 = f.Y(below), y1 = f.Y(below + share);
            body +=
                fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="s{}">)"
                            R"(<title>level {}: {} of {} plays with {} star{}</title></rect>)",
                            f.X(i) - bar / 2, y1, bar, y0 - y1, stars, Escape(rows[i]->name),
                            s.stars[static_cast<std::size_t>(stars)], s.plays, stars, stars == 1 ? "" : "s");
            below += share;
        }
    }
    return Svg(f, "stars per level", body);
}

// What was left at a win, for the levels of one limitation: moves and seconds are not one scale.
std::string LeftChart(const std::vector<Row>& all, bool time) {
    // Columns are counted within this selection, so a level's place here can differ from its place
    // in the other charts; the label under the column tells which level it is.
    std::vector<const Row*> rows;
    for (const Row& r : all)
        if (r.s.time == time)
            rows.push_back(&r);
    // A run without levels of this kind gets no chart at all instead of empty axes.
    if (rows.empty())
        return {};
    const Frame f = MakeFrame(rows.size());
    // Starting from 1 keeps the top above 0 even when nothing was left on any level, so the
    // divisions by it hold.
    double top = 1;
    for (const Row* r : rows)
        top = std::max(top, r->s.leftAtWinMean);
    // Up to the next multiple of 5, so that the five steps of the axis are whole numbers: a
    // largest mean of 7.2 gives a top of 10 and labels 0, 2, 4, 6, 8, 10.
    top = std::ceil(top / 5) * 5;
    // This word is the axis name, part of the titles and the CSS class that colours the bars, so
    // changing it means changing the style sheet too.
    const char* unit = time ? "seconds" : "moves";
    std::string body = Axes(f, rows, top, 5, "", unit);
    const double bar = std::max(2.0, f.Column() * 0.7);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = f.Y(rows[i]->s.leftAtWinMean / top);
        body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="{}">)"
                            R"(<title>level {}: {:.1f} {} left at a win</title></rect>)",
                            f.X(i) - bar / 2, y, bar, f.Y(0) - y, unit, Escape(rows[i]->name),
                            rows[i]->s.leftAtWinMean, unit);
    }
    return Svg(f, fmt::format("{} left when the target was reached", unit), body);
}

// A list of level names as a sentence: "3, 7 and 12".
std::string Names(const std::vector<std::string>& names) {
    // The entries go out unescaped, because some callers pass pieces with markup in them; names
    // must be escaped before they get here. An empty list gives an empty string.
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// A level's name as one word of a shell command: a level file's path may hold anything.
std::string ShellWord(const std::string& word) {
    // A word of only these characters means itself to the shell and stays readable without quotes.
    // An empty word has to be quoted, or it would vanish from the command.
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "-_./") == std::string::npos)
        return word;
    // Inside single quotes the shell takes everything literally except the single quote. That one
    // is written by closing the quotes, adding an escaped quote and opening them again:
    // `it's.json` becomes `'it'\''s.json'`.
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The words that follow the count in LossSummary's sentence. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when a target is added.
const char* TargetUnit(FieldTarget target, int count) {
    const bool one = count == 1;
    switch (target) {
    case FieldTarget::Jelly:
        return one ? "jelly cell" : "jelly cells";
    case FieldTarget::Block:
        return one ? "block" : "blocks";
    case FieldTarget::Color:
        return one ? "chip of the target colours" : "chips of the target colours";
    case FieldTarget::SugarDrop:
        return one ? "sugar drop" : "sugar drops";
    case FieldTarget::Jam:
        return one ? "cell without jam" : "cells without jam";
    case FieldTarget::None:
        break;
    }
    return "";
}

// The final scores of a level's plays, won and lost stacked, against its three star scores.
std::string ScoreHistogram(const LevelPlays& level, const LevelProfile& p) {
    constexpr int kBins = 24;
    constexpr int width = 560, height = 190, left = 44, right = 12, top = 40, bottom = 30;
    // The axis reaches a tenth past the third star so that its line stays inside the plot: a third
    // star at 10000 gives 11000. A higher score among the plays extends it, and the 1 covers a
    // level whose scores are all 0.
    int top_score = std::max({1, p.thirdStarScore + p.thirdStarScore / 10});
    for (const PlayResult& r : level.plays)
        top_score = std::max(top_score, r.score);
    // A whole number, so the titles can give whole score ranges. The `+ 1` keeps the top score
    // below the end of the axis: for 11000, 11001 / 24 is rounded up to 459, the axis ends at
    // 11016, and 11000 falls into the last bin, 23.
    const double bin = std::ceil(static_cast<double>(top_score + 1) / kBins);
    std::array<int, kBins> won{}, lost{};
    for (const PlayResult& r : level.plays)
        if (r.finished) {
            // A score below 0 counts in the first bin. Plays that did not end are in neither
            // array.
            const auto b = static_cast<std::size_t>(
                std::clamp(static_cast<int>(std::max(0, r.score) / bin), 0, kBins - 1));
            (r.won ? won : lost)[b] += 1;
        }
    // From 1, so that `y` does not divide by 0 when no play ended.
    int highest = 1;
    for (int b = 0; b < kBins; ++b)
        highest = std::max(highest, won[static_cast<std::size_t>(b)] + lost[static_cast<std::size_t>(b)]);
    // 504 / 24 = 21 pixels. The bars start one pixel in and are two narrower, which leaves a gap
    // between neighbours.
    const double column = static_cast<double>(width - left - right) / kBins;
    const auto x = [&](double score) { return left + (width - left - right) * score / (bin * kBins); };
    const auto y = [&](double count) { return top + (height - top - bottom) * (1 - count / highest); };
    std::string body;
    body += fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" class="grid"/>)", left, y(0),
                        width - right, y(0));
    body +=
        fmt::format(R"(<text x="{}" y="{:.1f}" class="ylabel">{}</text>)", left - 6, y(highest) + 4, highest);
    body += fmt::format(R"(<text x="{}" y="{:.1f}" class="ylabel">0</text>)", left - 6, y(0) + 4);
    for (int b = 0; b < kBins; ++b) {
        const auto i = static_cast<std::size_t>(b);
        const double x0 = left + column * b + 1;
        // Lost plays stand on the base line and the won ones start where they end. The range in
        // the title is inclusive, hence the `- 1`: with bins of 459 the first reads "0 to 458".
        if (lost[i])
            body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="lost">)"
                                R"(<title>{} lost with {} to {}</title></rect>)",
                                x0, y(lost[i]), column - 2, y(0) - y(lost[i]), lost[i], b * bin,
                                (b + 1) * bin - 1);
        if (won[i])
            body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="won">)"
                                R"(<title>{} won with {} to {}</title></rect>)",
                                x0, y(lost[i] + won[i]), column - 2, y(lost[i]) - y(lost[i] + won[i]), won[i],
                                b * bin, (b + 1) * bin - 1);
    }
    const int stars[] = {p.firstStarScore, p.secondStarScore, p.thirdStarScore};
    for (int s = 0; s < 3; ++s) {
        const double at = x(stars[s]);
        // The three labels sit at heights 11, 23 and 35, above the lines, which begin at 36. Each
        // has its own row, so labels of star scores close together do not print over each other;
        // the wide top margin is there for them.
        body += fmt::format(R"(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2:.1f}" class="star"/>)"
                            R"(<text x="{0:.1f}" y="{3}" class="starlabel">{4} ★ {5}</text>)",
                            at, top - 4, y(0), 11 + 12 * s, s + 1, stars[s]);
    }
    body += fmt::format(R"(<text x="{}" y="{}" class="axis">final score</text>)", width / 2, height - 6);
    // Five labels, at every sixth bin edge, so they are whole numbers as well: 0, 2754, 5508, 8262
    // and 11016 with bins of 459.
    for (int t = 0; t <= 4; ++t)
        body += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="xlabel">{:.0f}</text>)",
                            x(bin * kBins * t / 4), y(0) + 13, bin * kBins * t / 4);
    return fmt::format(R"(<svg width="{0}" height="{1}" viewBox="0 0 {0} {1}" role="img" )"
                       R"(aria-label="final scores against the star scores">{2}</svg>)",
                       width, height, body);
}

// What was left when the plays were lost: of the target, and of the first star.
std::string LossSummary(const LevelPlays& level, const LevelProfile& p) {
    // A sorted map, so the sentence runs from the least left to the most, with the plays that met
    // the target first.
    std::map<int, int> left; // target left → lost plays
    std::vector<int> short_;
    int lost = 0;
    for (const PlayResult& r : level.plays)
        if (r.finished && !r.won) {
            ++lost;
            if (p.target != FieldTarget::None)
                left[r.targetLeft] += 1;
            // Counted separately from the target: a play can miss both and then appears in both
            // sentences.
            if (r.scoreShort > 0)
                short_.push_back(r.scoreShort);
        }
    if (lost == 0)
        return "<p class=\"note\">No play was lost.</p>\n";
    std::string out = fmt::format("<p class=\"note\">{} lost play{}. ", lost, lost == 1 ? "" : "s");
    if (p.target != FieldTarget::None) {
        std::vector<std::string> parts;
        // A count of 0 in a lost play means the target was reached and the score was what failed.
        // The joined result reads like "the target was met but not the first star in 2, 1 block
        // left in 3 and 4 blocks left in 1".
        for (const auto& [count, plays] : left)
            parts.push_back(count == 0
                                ? fmt::format("the target was met but not the first star in {}", plays)
                                : fmt::format("{} {} left in {}", count, TargetUnit(p.target, count), plays));
        out += "At the end: " + Names(parts) + ". ";
    }
    if (!short_.empty()) {
        std::sort(short_.begin(), short_.end());
        // The median is the element at half the size; with an even number of values that is the
        // upper of the middle two, the third of four.
        out += fmt::format("The score stayed below the first star ({}) in {}, by {} points at the median.",
                           p.firstStarScore, short_.size(), short_[short_.size() / 2]);
    }
    return out + "</p>\n";
}

// Each level on its own: what it is, how its scores fall against its stars, why its plays were lost and
// the seeds to record.
std::string LevelSection(const LevelPlays& level, const Row& r, const PlaytestOptions& options) {
    // Stands in for a level without a profile, so the text and charts below need no null checks.
    // It is a named local because `p` may refer to it until the end of the function.
    const LevelProfile fallback;
    const LevelProfile& p = level.level.profile ? *level.level.profile : fallback;
    std::string out = fmt::format("<section class=\"level\" id=\"level-{}\"><h3>Level {}</h3>\n",
                                  Escape(r.name), Escape(r.name));
    if (!level.level.comment.empty())
        out += fmt::format("<p class=\"comment\">{}</p>\n", Escape(level.level.comment));
    out += fmt::format("<p class=\"note\">Target {}, limit {} {}; stars at {}, {} and {}. Won {:.0f}% ({}), "
                       "designed {}{}.</p>\n",
                       FieldTargets::ToString(p.target), p.limit,
                       p.limitation == Limitation::Time ? "seconds" : "moves", p.firstStarScore,
                       p.secondStarScore, p.thirdStarScore, r.rate.rate * 100, Range(r.rate),
                       Percent(r.designed), r.off ? ": off the curve beyond chance" : "");
    out += ScoreHistogram(level, p) + "\n";
    out += LossSummary(level, p);
    std::vector<std::uint64_t> seeds;
    // A play's seed is the run's seed plus the play's index: with a run seed of 1000, play 3 had
    // 1003. The page's head and the list of plays that did not end use the same sum, so all three
    // must change together.
    for (const PlayResult& play : level.plays)
        if (play.finished && !play.won)
            seeds.push_back(options.seed + static_cast<std::uint64_t>(play.play));
    if (!seeds.empty()) {
        constexpr std::size_t kShown = 8;
        out += fmt::format("<details><summary>The {} losing seed{}, to record and watch</summary>\n<pre>",
                           seeds.size(), seeds.size() == 1 ? "" : "s");
        // ShellWord comes first and Escape second: the browser undoes the HTML escaping, and what
        // is copied from the page is the quoted shell word. The level's own name is used here, not
        // the row's name, which may be just a number. The temperature is repeated when above 0, as
        // it was part of how the play was made.
        for (std::size_t i = 0; i < seeds.size() && i < kShown; ++i)
            out += fmt::format("zelk-lab record {} --seed {}{} --out lost-{}.replay\n",
                               Escape(ShellWord(level.level.name)), seeds[i],
                               options.temperature > 0 ? fmt::format(" --temperature {}", options.temperature)
                                                       : "",
                               seeds[i]);
        if (seeds.size() > kShown) {
            std::vector<std::string> rest;
            for (std::size_t i = kShown; i < seeds.size(); ++i)
                rest.push_back(std::to_string(seeds[i]));
            // The `#` makes this line a shell comment, so the whole block can still be pasted into
            // a shell.
            out += fmt::format("# and seeds {}\n", fmt::join(rest, ", "));
        }
        out += "</pre></details>\n";
    }
    return out + "</section>\n";
}

// Appended to the page as it is, not used as a format string, so its braces stay single. The class
// names are those the chart helpers and the table write. The legends in Html repeat some colours
// as inline styles, so a colour changed here must be changed there too.
constexpr const char* kStyle = R"(
body { font: 14px/1.4 sans-serif; color: #222; margin: 24px; background: #fcfbf7; }
h1 { font-size: 22px; margin: 0 0 4px; } h2 { font-size: 17px; margin: 28px 0 6px; }
p.note { color: #555; margin: 2px 0 8px; max-width: 60em; }
dl.run { display: grid; grid-template-columns: max-content auto; gap: 0 12px; margin: 6px 0 12px;
         font-size: 12px; color: #444; }
dl.run dt { font-weight: bold; } dl.run dd { margin: 0; font-family: monospace; word-break: break-all; }
.verdict { border-left: 4px solid #6aa2d8; background: #fff; padding: 6px 12px; margin: 8px 0; max-width: 60em; }
.verdict.bad { border-color: #e08a4a; } .verdict.faulty { border-color: #c03030; }
svg { background: #fff; border: 1px solid #ddd; display: block; }
.grid { stroke: #e4e4e4; stroke-width: 1; }
.ylabel { font-size: 11px; text-anchor: end; fill: #555; }
.xlabel { font-size: 10px; text-anchor: middle; fill: #555; }
.axis { font-size: 11px; text-anchor: middle; fill: #333; }
.band { fill: #b0302a; fill-opacity: 0.08; }
.win { fill: #6aa2d8; } .win.unsure { fill: #b9cde0; } .win.off { fill: #e08a4a; }
.whisker { stroke: #222; stroke-width: 1.2; fill: none; }
.designed { fill: none; stroke: #b0302a; stroke-width: 2; }
.s0 { fill: #cfcfcf; } .s1 { fill: #f3d27a; } .s2 { fill: #e9a93a; } .s3 { fill: #b8731c; }
.moves { fill: #6fb36f; } .seconds { fill: #8f7ac8; }
.key span { display: inline-block; width: 12px; height: 12px; vertical-align: -2px; margin: 0 4px 0 12px; }
table { border-collapse: collapse; margin-top: 6px; }
th, td { border: 1px solid #ddd; padding: 3px 8px; text-align: right; }
th { background: #f0ede4; } td.off { background: #fbe3d2; } td.unsure { background: #e8eef4; }
tr.unfinished td { background: #f6c9c9; }
code { font-size: 12px; }
section.level { margin: 18px 0; } section.level h3 { font-size: 15px; margin: 0 0 4px; }
p.comment { font-style: italic; margin: 2px 0; }
.won { fill: #6aa2d8; } .lost { fill: #c9c9c9; }
.star { stroke: #b8731c; stroke-width: 1.5; stroke-dasharray: 4 3; }
.starlabel { font-size: 10px; text-anchor: middle; fill: #8a5511; }
td.changed { background: #fff1c2; }
pre { background: #f4f2ec; padding: 6px 8px; font-size: 12px; overflow-x: auto; }
)";

} // namespace

// `results` supplies the plays and `rows` the figures derived from them. `baseline` may be null;
// then the comparison paragraph and the last two table columns are left out.
std::string PlaytestReport::Html(const std::vector<LevelPlays>& results, const PlaytestOptions& options,
                                 const ReportRun& run, const PlaytestBaseline* baseline) {
    // One row per entry of `results` and in the same order; the sections at the end pair the two
    // by index.
    std::vector<Row> rows;
    std::vector<std::string> off, unsure;
    int unfinished = 0;
    for (const LevelPlays& level : results) {
        Row r;
        r.name = level.level.number > 0 ? std::to_string(level.level.number) : level.level.name;
        r.s = Playtest::Summarise(level);
        r.rate = r.s.winRate();
        r.designed = level.level.profile ? level.level.profile->ai_difficult : 0;
        // 0 without a win, to avoid dividing by 0; the table tests the wins itself and prints a
        // dash then.
        r.threeOfWins = r.s.wins ? static_cast<double>(r.s.threeStarWins) / r.s.wins : 0;
        r.off = r.rate.OffCurve(r.designed);
        // Example: designed 60% and won 75% is 15 points off. If the interval still reaches down
        // to 70% or below, the level is unsure; if all of it lies above, OffCurve has already
        // claimed it. A level without counted plays is not called unsure.
        r.unsure = !r.off && r.rate.plays > 0 && std::abs(r.rate.rate - r.designed) > WinRate::kTolerance;
        // These entries carry markup, so the name is escaped here and Names joins them untouched.
        if (r.off)
            off.push_back(fmt::format("<strong>level {}</strong> (won {:.0f}%, {}; designed {})",
                                      Escape(r.name), r.rate.rate * 100, Range(r.rate), Percent(r.designed)));
        if (r.unsure)
            unsure.push_back(Escape(r.name));
        unfinished += r.s.unfinished;
        rows.push_back(std::move(r));
    }

    std::string out = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Zelk play test</title>
<style>)";
    out += kStyle;
    out += "</style></head><body>\n";
    out += fmt::format("<h1>Zelk play test: {} level{}</h1>\n", rows.size(), rows.size() == 1 ? "" : "s");
    // The last seed is the first plus plays - 1: seed 1 with 50 plays gives 1 to 50. The max keeps
    // a run of 0 plays from turning -1 into a huge unsigned number.
    out += fmt::format(
        "<p class=\"note\">{} plays per level by the bot, seeds {} to {}, temperature {}.</p>\n",
        options.plays, options.seed,
        options.seed + static_cast<std::uint64_t>(std::max(0, options.plays - 1)), options.temperature);
    out += "<dl class=\"run\">";
    // Pointers avoid copying the strings. The first entry spells out the pair type, which lets the
    // others be plain braces. Fields left empty are skipped; the rules version below is written in
    // any case.
    for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"build", &run.build},
                                     {"content", &run.contentHash},
                                     {"data", &run.data},
                                     {"command", &run.command},
                                     {"written", &run.date}})
        if (!value->empty())
            out += fmt::format("<dt>{}</dt><dd>{}</dd>", key, Escape(*value));
    out += fmt::format("<dt>rules</dt><dd>version {}</dd>", run.rulesVersion);
    out += "</dl>\n";

    // The verdict first: which levels are off the curve by more than chance allows.
    if (off.empty())
        out += fmt::format("<p class=\"verdict\">No level is off the designed curve beyond chance: every "
                           "level's 95% interval reaches within 10 points of its design.</p>\n");
    else
        out += fmt::format("<p class=\"verdict bad\">{} level{} off the designed curve beyond chance (the "
                           "whole 95% interval more than 10 points from the design): {}.</p>\n",
                           off.size(), off.size() == 1 ? " is" : "s are", Names(off));
    if (!unsure.empty())
        out += fmt::format("<p class=\"note\">More than 10 points off, but within chance at {} plays, so "
                           "more plays would tell: level{} {}.</p>\n",
                           options.plays, unsure.size() == 1 ? "" : "s", Names(unsure));
    if (unfinished)
        out += fmt::format("<p class=\"verdict faulty\"><strong>{} play{} did not end</strong> within {} "
                           "frames: a fault to look at (see the table); {} counted neither as a win nor as "
                           "a loss.</p>\n",
                           unfinished, unfinished == 1 ? "" : "s", Bot::kMaxFrames,
                           unfinished == 1 ? "it is" : "they are");

    // Against an earlier run: the levels whose win rate moved by more than chance.
    std::vector<std::string> moved;
    if (baseline) {
        for (const Row& r : rows)
            if (const auto found = baseline->levels.find(r.name); found != baseline->levels.end()) {
                // The earlier rate goes first and this run's second, the same order as in the
                // table below; swapping them in one place would make the two disagree. A change of
                // 0.12 with an interval from 0.03 to 0.21 reads "(+12 points, +3 to +21)".
                const WinRateChange c = WinRateChange::Between(found->second, r.rate);
                if (c.Real())
                    moved.push_back(fmt::format("level {} ({:+.0f} points, {:+.0f} to {:+.0f})",
                                                Escape(r.name), c.change * 100, c.low * 100, c.high * 100));
            }
        out += fmt::format(
            "<p class=\"verdict\">Compared with <code>{}</code>{} ({} plays per level): {}.</p>\n",
            Escape(baseline->file),
            baseline->build.empty() ? "" : fmt::format(", build {}", Escape(baseline->build)),
            baseline->plays,
            moved.empty() ? "no level's win rate moved by more than chance"
                          : fmt::format("the win rate moved beyond chance on {}", Names(moved)));
    }

    out += "<h2>Win rate against the designed curve</h2>\n";
    // The "10 points" in these texts is typed out, while the band and the marks use
    // WinRate::kTolerance; changing the constant means changing the wording as well.
    out += "<p class=\"note key\">Bars: the share of the plays that ended won, the whisker its 95% interval"
           "<span style=\"background:#6aa2d8\"></span>within 10 points of the curve"
           "<span style=\"background:#b9cde0\"></span>further off, but within chance"
           "<span style=\"background:#e08a4a\"></span>off beyond chance. "
           "Line<span style=\"background:#b0302a\"></span>the designed win rate (each level's "
           "<code>ai_difficult</code>), shaded ± 10 points.</p>\n";
    out += WinChart(rows) + "\n";

    out += "<h2>Stars per level</h2>\n";
    out += "<p class=\"note key\">Share of plays ending with<span style=\"background:#cfcfcf\"></span>0"
           "<span style=\"background:#f3d27a\"></span>1<span style=\"background:#e9a93a\"></span>2"
           "<span style=\"background:#b8731c\"></span>3 stars.</p>\n";
    out += StarsChart(rows) + "\n";

    out += "<h2>Left when the target was reached</h2>\n";
    out += "<p class=\"note key\">Mean over the won plays, before the end-of-level bonus spends it: how much "
           "room the level leaves. "
           "<span style=\"background:#6fb36f\"></span>moves, on levels with a move limit"
           "<span style=\"background:#8f7ac8\"></span>seconds, on levels with a time limit.</p>\n";
    // Two charts, as each has its own scale. A kind of limit that no level has adds only the line
    // break.
    out += LeftChart(rows, false) + "\n";
    out += LeftChart(rows, true) + "\n";

    out += "<h2>Every level</h2>\n<table>\n<tr><th>level</th><th>plays</th><th>won</th>"
           "<th>95% interval</th><th>designed</th><th>0 ★</th><th>1 ★</th><th>2 ★</th><th>3 ★</th>"
           "<th>3 ★ of wins</th><th>left at a win</th><th>score</th><th>spread</th><th>swaps</th>"
           "<th>not ended</th>";
    // These two headings and the two cells built in `before` depend on the same test, so that
    // heading and rows keep the same number of columns.
    out += baseline ? "<th>before</th><th>change (95%)</th></tr>\n" : "</tr>\n";
    for (const Row& r : rows) {
        // Goes into two cells, the win rate and its interval, so both take the colour. The class
        // for plays that did not end is set on the whole row instead.
        const char* mark = r.off ? " class=\"off\"" : r.unsure ? " class=\"unsure\"" : "";
        std::string before;
        if (baseline) {
            const auto found = baseline->levels.find(r.name);
            // A level the earlier run did not have still gets two cells, filled with dashes.
            if (found == baseline->levels.end())
                before = "<td>–</td><td>–</td>";
            else {
                const WinRateChange c = WinRateChange::Between(found->second, r.rate);
                before = fmt::format("<td>{:.1f}%</td><td{}>{:+.1f} ({:+.0f} to {:+.0f})</td>",
                                     found->second.rate * 100, c.Real() ? " class=\"changed\"" : "",
                                     c.change * 100, c.low * 100, c.high * 100);
            }
        }
        // The arguments must follow the order of the headings above. `mark`, `before` and the link
        // are finished markup and are not escaped again.
        out += fmt::format(
            "<tr{}><td>{}</td><td>{}</td><td{}>{:.1f}%</td><td{}>{}</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td><td>{}</td><td>{}</td><td>{:.1f} {}</td><td>{:.0f}</td><td>{:.0f}</td>"
            "<td>{:.1f}</td><td>{}</td>{}</tr>\n",
            r.s.unfinished ? " class=\"unfinished\"" : "", LevelLink(r.name), r.s.plays, mark,
            r.rate.rate * 100, mark, Range(r.rate), Percent(r.designed), r.s.stars[0], r.s.stars[1],
            r.s.stars[2], r.s.stars[3], r.s.wins ? Percent(r.threeOfWins) : "–", r.s.leftAtWinMean,
            r.s.time ? "s" : "mv", r.s.scoreMean, r.s.scoreSpread, r.s.swapsMean, r.s.unfinished, before);
    }
    out += "</table>\n";
    out += "<p class=\"note\">Won: over the plays that ended. 3 ★ of wins: the share of the won plays with "
           "three stars.</p>\n";
    if (unfinished) {
        out +=
            "<h2>Plays that did not end</h2>\n<p class=\"note\">Neither won nor lost: the board never came "
            "to an end within the frame limit. Each can be recorded and replayed:</p>\n<ul>\n";
        // Goes back to the plays themselves, since a row holds only the number of unfinished ones
        // and the seed needs the play's index.
        for (const LevelPlays& level : results)
            for (const PlayResult& p : level.plays)
                if (!p.finished)
                    out += fmt::format(
                        "<li>level {}, seed {}: <code>zelk-lab record {} --seed {}{} --out "
                        "stuck.replay</code></li>\n",
                        Escape(level.level.name), options.seed + static_cast<std::uint64_t>(p.play),
                        Escape(level.level.name), options.seed + static_cast<std::uint64_t>(p.play),
                        options.temperature > 0 ? fmt::format(" --temperature {}", options.temperature) : "");
        out += "</ul>\n";
    }
    out += "<h2>Level by level</h2>\n<p class=\"note\">Each level's final scores (the stars are judged on "
           "the final score, the end-of-level bonus included) against its star scores, what was left when a "
           "play was lost, and its losing seeds.</p>\n";
    for (std::size_t i = 0; i < results.size(); ++i)
        out += LevelSection(results[i], rows[i], options);
    out += "</body></html>\n";
    return out;
}

} // namespace Zelk::Lab
