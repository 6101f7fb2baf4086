#include "lab/Tune.h"

#include "core/FieldTarget.h"
#include "core/Limitation.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <regex>
#include <stdexcept>

namespace Zelk::Lab {

namespace {

// About a third of the wins with three stars is the aim; this far either way is left as it is.
constexpr double kThreeStarsLow = 0.2;
constexpr double kThreeStarsHigh = 0.5;
// Tries of the next limit up or down once the first guess is measured.
constexpr int kSteps = 6;

struct Measure {
    std::vector<PlayResult> plays;
    LevelSummary summary;
    WinRate rate;
};

bool Within(const WinRate& r, double designed) {
    constexpr double kSlack = 1e-9; // a designed 0.7 read as a float
    return r.plays > 0 && r.low <= designed + kSlack && designed <= r.high + kSlack;
}

std::string Rate(const WinRate& r) {
    return fmt::format("{:.0f}% ({:.0f}–{:.0f}%)", r.rate * 100, r.low * 100, r.high * 100);
}

int RoundDown10(double v) {
    return static_cast<int>(std::floor(v / 10) * 10);
}

class Tuner {
public:
    Tuner(const Engine::Content& content, const LabLevel& level, const TuneOptions& options, TuneResult& out)
        : content_(content), level_(level), options_(options), out_(out) {}

    Measure Play(const LevelProfile& profile, std::uint64_t seed) {
        LabLevel l = level_;
        l.number = 0; // played from the profile given, not the index's
        l.profile = std::make_shared<const LevelProfile>(profile);
        PlaytestOptions p;
        p.plays = options_.plays;
        p.seed = seed;
        p.temperature = options_.temperature;
        p.jobs = options_.jobs;
        p.setup = options_.setup;
        const std::vector<LevelPlays> results = Playtest::Run(content_, {l}, p);
        out_.plays += options_.plays;
        Measure m;
        m.plays = results.front().plays;
        m.summary = Playtest::Summarise(results.front());
        m.rate = m.summary.winRate();
        return m;
    }

    std::string Seeds(std::uint64_t first) const {
        return fmt::format("seeds {}–{}", first, first + static_cast<std::uint64_t>(options_.plays - 1));
    }

private:
    const Engine::Content& content_;
    const LabLevel& level_;
    const TuneOptions& options_;
    TuneResult& out_;
};

void Change(TuneResult& out, const std::string& name, int before, int after) {
    if (before == after)
        return;
    for (TunedField& f : out.changes)
        if (f.name == name) {
            f.after = after;
            return;
        }
    out.changes.push_back({name, before, after});
}

// The limit on a level with a target: one wide run tells at which move (or second) each play reached the
// target, which gives the win rate of every smaller limit at once; the best guess is then measured, and the
// limit stepped until the design lies within the interval.
Measure TuneLimit(Tuner& tuner, LevelProfile& profile, Measure measured, double designed, TuneResult& out,
                  std::uint64_t seed) {
    const bool time = profile.limitation == Limitation::Time;
    const char* unit = time ? "seconds" : "moves";
    LevelProfile wide = profile;
    wide.limit = std::max(profile.limit * 2, profile.limit + 10);
    const Measure w = tuner.Play(wide, seed);
    std::vector<double> used;
    for (const PlayResult& p : w.plays)
        if (p.finished && p.won)
            used.push_back(wide.limit - (time ? static_cast<double>(p.timeAtWin) : p.movesAtWin));
    std::sort(used.begin(), used.end());
    const double ended = std::max(1, w.rate.plays);
    int guess = profile.limit;
    double guessOff = 2;
    for (int limit = 1; limit <= wide.limit; ++limit) {
        const auto within = std::upper_bound(used.begin(), used.end(), limit + 1e-6) - used.begin();
        const double off = std::abs(static_cast<double>(within) / ended - designed);
        if (off < guessOff - 1e-9 || (std::abs(off - guessOff) <= 1e-9 &&
                                      std::abs(limit - profile.limit) < std::abs(guess - profile.limit))) {
            guess = limit;
            guessOff = off;
        }
    }
    out.why.push_back(
        fmt::format("with a limit of {} {} the bot reached the target in {} of {} plays; of those, "
                    "the share within {} {} comes closest to the design",
                    wide.limit, unit, used.size(), w.rate.plays, guess, unit));
    const int original = profile.limit;
    Measure best = std::move(measured);
    int bestLimit = profile.limit;
    std::map<int, double> seen{{original, best.rate.rate}};
    // The win rate at a limit, measured once; the measure closest to the design is kept.
    const auto rateAt = [&](int limit) {
        if (const auto found = seen.find(limit); found != seen.end())
            return found->second;
        LevelProfile p = profile;
        p.limit = limit;
        Measure m = tuner.Play(p, seed);
        out.why.push_back(fmt::format("limit {} {}: won {}", limit, unit, Rate(m.rate)));
        const double rate = m.rate.rate;
        seen[limit] = rate;
        if (std::abs(rate - designed) < std::abs(best.rate.rate - designed) - 1e-9) {
            bestLimit = limit;
            best = std::move(m);
        }
        return rate;
    };
    // From the guess, a step at a time towards the design until the win rate reaches or passes it.
    const int step = time ? std::max(1, static_cast<int>(std::lround(original * 0.03))) : 1;
    int limit = guess;
    double rate = rateAt(limit);
    const int direction = rate < designed ? step : -step;
    for (int i = 0; i < kSteps; ++i) {
        if ((direction > 0 ? rate >= designed : rate <= designed) || limit + direction < 1)
            break;
        limit += direction;
        rate = rateAt(limit);
    }
    profile.limit = bestLimit;
    Change(out, "limit", original, bestLimit);
    return best;
}

// The first star on a score level: a play is won when its score before the bonus reaches the first star by
// the end, and the first star does not change how a play goes, so the scores of one run give it directly.
Measure TuneFirstStar(Tuner& tuner, LevelProfile& profile, Measure measured, double designed, TuneResult& out,
                      std::uint64_t seed) {
    const LevelProfile original = profile;
    Measure best = measured;
    LevelProfile bestProfile = profile;
    // The score a winner is seen with is the one when the target is first met, and play goes on a little
    // after it: each round reads the scores of the plays with the last first star and moves it again.
    for (int round = 0; round < 4; ++round) {
        std::vector<int> scores;
        for (const PlayResult& p : measured.plays)
            if (p.finished)
                scores.push_back(p.won ? p.scoreAtWin : p.score);
        if (scores.empty())
            break;
        std::sort(scores.rbegin(), scores.rend());
        const auto n = static_cast<std::ptrdiff_t>(scores.size());
        const auto wins = std::clamp<std::ptrdiff_t>(std::lround(designed * static_cast<double>(n)), 0, n);
        if (measured.summary.wins == wins)
            break;
        int first = 0;
        if (wins == 0)
            first = scores.front() + 10;
        else if (wins == n)
            first = std::max(10, RoundDown10(scores.back()));
        else {
            // The wins-th best score still wins, the next one not: a round number between them if there is
            // one.
            const int in = scores[static_cast<std::size_t>(wins - 1)];
            const int outScore = scores[static_cast<std::size_t>(wins)];
            first = RoundDown10(in) > outScore ? RoundDown10(in) : in;
        }
        if (first == profile.firstStarScore)
            break;
        out.why.push_back(
            fmt::format("{} of the {} plays score {} or more before the bonus", wins, n, first));
        // The stars keep their order and their gaps when the first has to pass the second.
        if (first >= profile.secondStarScore) {
            const int shift = first - profile.firstStarScore;
            profile.secondStarScore += shift;
            profile.thirdStarScore += shift;
        }
        profile.firstStarScore = first;
        measured = tuner.Play(profile, seed);
        out.why.push_back(fmt::format("first star {}: won {}", first, Rate(measured.rate)));
        if (std::abs(measured.rate.rate - designed) < std::abs(best.rate.rate - designed) - 1e-9) {
            best = measured;
            bestProfile = profile;
        }
    }
    profile = bestProfile;
    Change(out, "firstStarScore", original.firstStarScore, profile.firstStarScore);
    Change(out, "secondStarScore", original.secondStarScore, profile.secondStarScore);
    Change(out, "thirdStarScore", original.thirdStarScore, profile.thirdStarScore);
    return best;
}

double ThreeOfWins(const LevelSummary& s) {
    return s.wins ? static_cast<double>(s.threeStarWins) / s.wins : 0;
}

// The stars: the third where about a third of the winners' final scores reach it, the second keeping its
// place between the first and the third.
Measure TuneStars(Tuner& tuner, LevelProfile& profile, Measure measured, double designed, TuneResult& out,
                  std::uint64_t seed) {
    const double share = ThreeOfWins(measured.summary);
    if (measured.summary.wins < 5 || (share >= kThreeStarsLow && share <= kThreeStarsHigh))
        return measured;
    std::vector<int> scores;
    for (const PlayResult& p : measured.plays)
        if (p.finished && p.won)
            scores.push_back(p.score);
    std::sort(scores.rbegin(), scores.rend());
    const std::size_t third = (scores.size() + 2) / 3;
    const int target = RoundDown10(scores[third - 1]);
    if (target <= profile.firstStarScore + 20 || target == profile.thirdStarScore)
        return measured;
    LevelProfile next = profile;
    const double place = profile.thirdStarScore > profile.firstStarScore
                             ? static_cast<double>(profile.secondStarScore - profile.firstStarScore) /
                                   (profile.thirdStarScore - profile.firstStarScore)
                             : 0.5;
    next.thirdStarScore = target;
    next.secondStarScore =
        std::clamp(RoundDown10(profile.firstStarScore + place * (target - profile.firstStarScore)),
                   profile.firstStarScore + 10, target - 10);
    Measure m = tuner.Play(next, seed);
    out.why.push_back(fmt::format(
        "{:.0f}% of the wins had three stars (about a third is the aim): third star {}, "
        "second {}: {:.0f}% of the wins with three, won {}",
        share * 100, next.thirdStarScore, next.secondStarScore, ThreeOfWins(m.summary) * 100, Rate(m.rate)));
    // On a score level the third star ends the level early, so it may move the win rate: then it stays.
    if (Within(measured.rate, designed) && !Within(m.rate, designed)) {
        out.why.push_back("that moves the win rate off the design, so the stars stay as they were");
        return measured;
    }
    Change(out, "secondStarScore", profile.secondStarScore, next.secondStarScore);
    Change(out, "thirdStarScore", profile.thirdStarScore, next.thirdStarScore);
    profile = next;
    return m;
}

} // namespace

bool TuneResult::Holds() const {
    return Within(now, designed) && Within(confirmed, designed);
}

TuneResult Tune::Level(const Engine::Content& content, const LabLevel& level, const TuneOptions& options) {
    TuneResult out;
    if (!level.profile)
        throw std::runtime_error("tune: the level has no profile");
    Tuner tuner(content, level, options, out);
    LevelProfile profile = *level.profile;
    out.designed = profile.ai_difficult;
    const std::uint64_t tuning = options.seed;
    const std::uint64_t confirming = options.seed + static_cast<std::uint64_t>(options.plays);

    Measure measured = tuner.Play(profile, tuning);
    out.was = measured.rate;
    out.why.push_back(fmt::format("as it stands: won {} of {}, designed {:.0f}%", Rate(out.was),
                                  tuner.Seeds(tuning), out.designed * 100));
    if (!Within(measured.rate, out.designed)) {
        if (profile.target == FieldTarget::None)
            measured = TuneFirstStar(tuner, profile, std::move(measured), out.designed, out, tuning);
        else
            measured = TuneLimit(tuner, profile, std::move(measured), out.designed, out, tuning);
    }
    measured = TuneStars(tuner, profile, std::move(measured), out.designed, out, tuning);
    out.now = measured.rate;
    out.threeOfWins = ThreeOfWins(measured.summary);
    const Measure confirm = tuner.Play(profile, confirming);
    out.confirmed = confirm.rate;
    out.why.push_back(fmt::format("confirmed on {}: won {}{}", tuner.Seeds(confirming), Rate(out.confirmed),
                                  Within(out.confirmed, out.designed) ? "" : ": NOT within the design"));
    out.tuned = std::make_shared<const LevelProfile>(std::move(profile));
    return out;
}

std::string Tune::Apply(const std::string& text, const std::vector<TunedField>& changes) {
    std::string out = text;
    for (const TunedField& f : changes) {
        // The field as a key of the level's object, its value a whole number: the only place it stands in a
        // level file (the board's layers are strings).
        const std::regex key("(\"" + f.name + "\"\\s*:\\s*)-?[0-9]+(\\.[0-9]+)?");
        auto begin = std::sregex_iterator(out.begin(), out.end(), key);
        const auto found = std::distance(begin, std::sregex_iterator());
        if (found != 1)
            throw std::runtime_error(
                fmt::format("{}: found {} times in the level file, where once was expected; "
                            "nothing was written",
                            f.name, found));
        const std::smatch m = *begin;
        out = out.substr(0, static_cast<std::size_t>(m.position(0))) + m.str(1) + std::to_string(f.after) +
              out.substr(static_cast<std::size_t>(m.position(0) + m.length(0)));
    }
    return out;
}

} // namespace Zelk::Lab
