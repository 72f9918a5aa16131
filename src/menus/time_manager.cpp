/*
 * Decides whether the daily reward may be claimed, using a date fetched over HTTP and not the
 * device's clock. One shared time manager survives scene changes, requests the date and keeps the
 * last reply that passed its checks. The reward waits for that request, compares the day with the
 * stored claim day and switches its button and marker. Helper functions parse and print days in
 * several text forms, with a shared culture setting that decides the order of day and month where
 * a text leaves it open.
 */
#include "menus/time_manager.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

#ifndef RUVU_TIME_SOURCE_URL
// Used only when the build does not define the macro itself. At run time setTimeSourceUrl can
// replace it.
#define RUVU_TIME_SOURCE_URL "http://127.0.0.1:8642/set_date.php"
#endif

namespace daydate {

namespace {

// Shared by the whole program. It selects the layout printed by formatDeviceDate and settles
// ambiguous dates in parseClaimRecord.
Culture g_culture = Culture::English;

// An empty text counts as not numeric, so a missing part of a date or time is refused and not read
// as zero.
bool allDigits(std::string_view t) {
    if (t.empty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Expects text that allDigits has accepted, and short enough not to overflow an int. The callers
// here pass four digits at most; "07" gives 7.
int toInt(std::string_view t) {
    int v = 0;
    for (char c : t)
        v = v * 10 + (c - '0');
    return v;
}

// Builds a day only from a real calendar date. The range checks on the plain ints matter because
// the chrono month and day types are narrow and may not preserve larger numbers. After that, ok()
// refuses dates such as February 30, or February 29 in 2023.
std::optional<Day> makeDay(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (month < 1 || month > 12 || day < 1 || day > 31 || !ymd.ok())
        return std::nullopt;
    return Day{ymd};
}

// Keeps empty pieces, so "1//2024" yields three parts and callers can refuse the empty one. The
// pieces are views into the input and must not outlive it.
std::vector<std::string_view> splitAny(std::string_view t, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Runs one step past the last character so that the final piece, which has no separator after
    // it, is added too.
    for (std::size_t i = 0; i <= t.size(); ++i)
        if (i == t.size() || separators.find(t[i]) != std::string_view::npos) {
            parts.push_back(t.substr(from, i - from));
            from = i + 1;
        }
    return parts;
}

} // namespace

// Accepts exactly "MM-dd-yyyy". The length is tested first, which makes the fixed positions after
// it valid to read. "03-15-2024" becomes 15 March 2024, while "3-15-2024" is refused for its
// length.
std::optional<Day> parseRecordDate(std::string_view t) {
    if (t.size() != 10 || t[2] != '-' || t[5] != '-' || !allDigits(t.substr(0, 2)) ||
        !allDigits(t.substr(3, 2)) || !allDigits(t.substr(6, 4)))
        return std::nullopt;
    return makeDay(toInt(t.substr(6, 4)), toInt(t.substr(0, 2)), toInt(t.substr(3, 2)));
}

// The counterpart of parseRecordDate: zero padding keeps the fixed width that function requires
// for four-digit years.
std::string recordDate(Day day) {
    const std::chrono::year_month_day ymd{day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return text;
}

Culture culture() {
    return g_culture;
}

void setCulture(Culture c) {
    g_culture = c;
}

// Takes the first of the three variables that is set and not empty, and ignores the later ones
// even if they differ. "fr_FR.UTF-8" selects French, any other value English, and so does having
// none set.
void detectCulture() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(name);
        if (v == nullptr || *v == '\0')
            continue;
        const std::string_view value = v;
        g_culture = value.starts_with("fr") ? Culture::French : Culture::English;
        return;
    }
    g_culture = Culture::English;
}

// Prints midnight as the time, since a day carries none. The 5th of March 2024 reads "05/03/2024
// 00:00:00" in French and "3/5/2024 12:00:00 AM" in English. parseClaimRecord can read both forms
// back.
std::string formatDeviceDate(Day day) {
    const std::chrono::year_month_day ymd{day};
    const unsigned m = static_cast<unsigned>(ymd.month());
    const unsigned d = static_cast<unsigned>(ymd.day());
    const int y = static_cast<int>(ymd.year());
    char text[48];
    if (g_culture == Culture::French)
        std::snprintf(text, sizeof text, "%02u/%02u/%04d 00:00:00", d, m, y);
    else
        std::snprintf(text, sizeof text, "%u/%u/%04d 12:00:00 AM", m, d, y);
    return text;
}

std::string claimRecord(Day day) {
    const std::string mdy = recordDate(day); // "MM-dd-yyyy"
    // Moves the year to the front: "03-15-2024" becomes "2024-03-15". In this form the order of
    // day and month does not depend on the culture.
    return mdy.substr(6) + "-" + mdy.substr(0, 5);
}

namespace {

// A "h:mm:ss" or "hh:mm:ss" time with hours up to `maxHour`; `padded` asks for two hour digits.
bool timeWithin(std::string_view t, int minHour, int maxHour, bool padded) {
    const std::vector<std::string_view> parts = splitAny(t, ":");
    // Shape is checked before content: three parts, minutes and seconds of exactly two characters,
    // and one or two for the hour. An empty hour passes when `padded` is false, and the digit
    // check below then refuses it.
    if (parts.size() != 3 || (padded && parts[0].size() != 2) || parts[0].size() > 2 ||
        parts[1].size() != 2 || parts[2].size() != 2)
        return false;
    for (std::string_view p : parts)
        if (!allDigits(p))
            return false;
    const int h = toInt(parts[0]);
    return h >= minHour && h <= maxHour && toInt(parts[1]) < 60 && toInt(parts[2]) < 60;
}

} // namespace

// Takes "00:00:00" to "23:59:59" with two-digit hours, so "9:05:00" is refused.
bool isTimeOfDay(std::string_view text) {
    return timeWithin(text, 0, 23, true);
}

// Both end years count as believable. getTime uses this to refuse a well-formed reply with an
// implausible year before it is kept.
bool believableDay(Day day) {
    const std::chrono::year y = std::chrono::year_month_day{day}.year();
    return y >= std::chrono::year{2020} && y <= std::chrono::year{2099};
}

// Reads a claim day in any of the layouts the store may hold, trying the unambiguous ones first.
// No value means the text fits none of them or names no real date.
std::optional<Day> parseClaimRecord(std::string_view text) {
    // A text with dashes in these places is settled here, as a date or as nothing, and is not
    // tried against the other layouts.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
        if (!allDigits(y) || !allDigits(m) || !allDigits(d))
            return std::nullopt;
        return makeDay(toInt(y), toInt(m), toInt(d));
    }
    if (const auto record = parseRecordDate(text))
        return record;
    // The culture texts: "<date> <time>[ AM|PM]", or the date alone.
    const std::vector<std::string_view> words = splitAny(text, " ");
    if (words.empty() || words.size() > 3)
        return std::nullopt;
    // The first two numbers may have one or two digits but the year needs four, so "3/5/24" is
    // refused.
    const std::vector<std::string_view> date = splitAny(words[0], "/");
    if (date.size() != 3 || date[0].empty() || date[0].size() > 2 || date[1].empty() ||
        date[1].size() > 2 || date[2].size() != 4)
        return std::nullopt;
    for (std::string_view p : date)
        if (!allDigits(p))
            return std::nullopt;
    const int a = toInt(date[0]), b = toInt(date[1]), year = toInt(date[2]);
    bool monthFirst = false;
    if (words.size() == 3) { // English: a twelve-hour time
        if ((words[2] != "AM" && words[2] != "PM") || !timeWithin(words[1], 1, 12, false))
            return std::nullopt;
        monthFirst = true;
    } else if (words.size() == 2) { // French: a 24-hour time, two digits each
        if (!isTimeOfDay(words[1]))
            return std::nullopt;
        monthFirst = false;
    } else {
        // Without a time, the numbers decide where they can: "25/12/2023" must start with the day
        // and "12/25/2023" with the month. "03/04/2023" fits both, so the culture decides: March 4
        // in English, 3 April in French. With both numbers above 12, makeDay refuses the month.
        monthFirst = a > 12 ? false : b > 12 ? true : g_culture == Culture::English;
    }
    return monthFirst ? makeDay(year, a, b) : makeDay(year, b, a);
}

} // namespace daydate

namespace {
// The local static is built on first use, so it is ready even if called while other globals are
// being initialised. The returned reference is what lets the setter replace the text.
std::string& urlSetting() {
    static std::string url = RUVU_TIME_SOURCE_URL;
    return url;
}

// A reply quoted in a warning, escaped and cut short.
std::string quoted(const std::string& body) {
    std::string out(1, '\'');
    out += eng::log::escaped(body, 40);
    out += '\'';
    return out;
}
} // namespace

const std::string& timeSourceUrl() {
    return urlSetting();
}

// A TimeManager copies the address when it is constructed, so a change reaches only those
// constructed afterwards.
void setTimeSourceUrl(std::string url) {
    urlSetting() = std::move(url);
}

TimeManager::TimeManager()
    : _url(timeSourceUrl()) {}

// The run state holds the manager as a plain component. The cast gives null both when none is
// registered and when the component is of another type, so callers must check.
TimeManager* TimeManager::sharedInstance(eng::World& world) {
    return dynamic_cast<TimeManager*>(runState(world).timeManager.get());
}

// The first manager to wake registers itself and is kept across scene loads. One that wakes while
// another is registered destroys its own object, so a scene that contains a manager can be loaded
// again without ending up with two.
void TimeManager::awake() {
    eng::Ref<eng::Component>& live = runState(world()).timeManager;
    if (live.get() == nullptr) {
        live = this;
        world().dontDestroyOnLoad(gameObject());
    } else if (live.get() != this) {
        world().destroy(gameObject());
    }
}

void TimeManager::start() {
    if (sharedInstance(world()) != this)
        return; // a later copy, on its way out
    eng::log::info("==> TimeManager script is Ready.");
    startRoutine(getTime());
}

// Starts the routine by its name; other names are passed to the base class.
bool TimeManager::callMethod(std::string_view name) {
    if (name == "getTime") {
        startRoutine(getTime());
        return true;
    }
    return Component::callMethod(name);
}

// Fetches the date and finishes once the request has. The result lies in the member fields, which
// keep the last accepted record when a request fails or its reply is refused.
eng::Routine TimeManager::getTime() {
    eng::log::info("==> step 1. Getting info from internet now!");
    // A new request goes out only when none is running. A caller that arrives during one joins it,
    // so two routines started together cause a single request.
    if (!inFlight_.valid() || inFlight_.done()) {
        inFlight_ = eng::http(world()).getText(_url);
        // The reply is taken in once, however many routines wait for it.
        inFlight_.onDone([self = eng::Ref<TimeManager>(*this)](const eng::HttpResult& r) {
            TimeManager* t = self.get();
            if (t == nullptr)
                return;
            if (!r.ok) {
                eng::log::warning("The time source gave no date (" + r.error +
                                  "); the daily reward stays as it was.");
                return;
            }
            // A line end after the record is fine, any other text after the time is not.
            std::string_view record = r.body;
            while (!record.empty() && (record.back() == '\n' || record.back() == '\r'))
                record.remove_suffix(1);
            // Splits "03-15-2024/10:30:00" into date and time. Without a slash the whole text
            // counts as the date and the time stays empty, which the time check below refuses.
            const std::size_t slash = record.find('/');
            const std::string_view date = record.substr(0, slash);
            const std::string_view time =
                slash == std::string_view::npos ? std::string_view{} : record.substr(slash + 1);
            const std::optional<daydate::Day> day = daydate::parseRecordDate(date);
            if (!day || !daydate::isTimeOfDay(time)) {
                eng::log::warning("The time source's reply " + quoted(r.body) +
                                  " is no \"MM-dd-yyyy/HH:mm:ss\" record; the daily reward "
                                  "stays as it was.");
                return;
            }
            if (!daydate::believableDay(*day)) {
                eng::log::warning("The time source's day " + std::string(date) +
                                  " lies outside the years 2020 to 2099; the daily reward "
                                  "stays as it was.");
                return;
            }
            // The fields are written together after every check has passed, so a refused reply
            // leaves the earlier date and time in place as a pair. _timeData keeps the reply as
            // received, line end included.
            t->_timeData = r.body;
            t->_currentDate = std::string(date);
            t->_currentTime = std::string(time);
        });
    }
    // A local copy of the handle keeps this routine waiting on its own request even if a later
    // call puts a new one into inFlight_.
    const eng::HttpCall call = inFlight_;
    co_await call;
    eng::log::info("==> step 2. Got the info from internet!");
}

void DailyReward::start() {
    startRoutine(CheckTime());
}

bool DailyReward::callMethod(std::string_view name) {
    if (name == "CheckTime") {
        startRoutine(CheckTime());
        return true;
    }
    if (name == "validateTime") {
        validateTime();
        return true;
    }
    return Component::callMethod(name);
}

// Waits for the time source before judging the day. After a failed request the update still runs
// and uses the last accepted date, if there is one.
eng::Routine DailyReward::CheckTime() {
    eng::log::info("Getting date");
    if (TimeManager* manager = TimeManager::sharedInstance(world()))
        co_await manager->getTime();
    else
        eng::log::warning("Can't find the TimeManager: the daily reward stays as it was.");
    updateTime();
}

// Sets both dates and then the button. Each early return comes before the first change, so without
// a usable current day the reward keeps its state.
void DailyReward::updateTime() {
    const TimeManager* manager = TimeManager::sharedInstance(world());
    if (manager == nullptr || manager->_currentDate.empty())
        return; // no day from the time source yet: the button stays as it is
    const std::optional<daydate::Day> current = daydate::parseRecordDate(manager->_currentDate);
    if (!current)
        return;
    m_CurrentDate = *current;
    const std::string stored = keys::readString(world().store(), keys::recordedTime);
    std::optional<daydate::Day> last = daydate::parseClaimRecord(stored);
    if (!last) {
        // Read as an old day it would open the reward again; as a day far ahead, never. Taken
        // as a claim today, it closes the reward until the source reports the next day.
        const std::string today = daydate::claimRecord(m_CurrentDate);
        eng::log::warning("\"RecordedTime\" holds " + quoted(stored) +
                          ", which is no claim day; the daily reward stays closed today and " +
                          "the record now says " + today + ".");
        world().store().setString(keys::recordedTime, today);
        last = m_CurrentDate;
    }
    // CheckBool compares the two members, so both must be set before it is called.
    m_LastDateRecorded = *last;
    CheckBool();
}

void DailyReward::CheckBool() {
    const std::string current = daydate::formatDeviceDate(m_CurrentDate);
    const std::string last = daydate::formatDeviceDate(m_LastDateRecorded);
    eng::log::info("CheckBool m_CurrentDate = " + current + ", m_LastDateRecorded = " + last);
    eng::Image* marker =
        readyMarker.get() != nullptr ? readyMarker->getComponent<eng::Image>() : nullptr;
    // The comparison is strict and made on days, not on the texts above, which serve only the log.
    // With a claim on 15 March the reward opens on 16 March. It stays closed on the 15th itself,
    // and also when the recorded day lies ahead of the current one.
    if (m_CurrentDate > m_LastDateRecorded) {
        eng::log::info(current + " is bigger than " + last);
        enableButton();
        if (marker != nullptr)
            marker->color = {0.0f, 1.0f, 0.0f, 1.0f};
        state_ = State::Open;
    } else {
        disableButton();
        if (marker != nullptr)
            marker->color = {1.0f, 0.0f, 0.0f, 1.0f};
        state_ = State::Closed;
    }
}

void DailyReward::enableButton() {
    if (eng::Button* b = timerButton.get())
        b->interactable = true;
}

void DailyReward::disableButton() {
    if (eng::Button* b = timerButton.get())
        b->interactable = false;
}

// Asks the time source again through a full CheckTime. It returns before the answer is in, so the
// button and state change only once that routine finishes.
void DailyReward::validateTime() {
    eng::log::info("==> Validating time to make sure no speed hack!");
    startRoutine(CheckTime());
}

const char* DailyReward::stateName(State s) {
    switch (s) {
    case State::Open:
        return "open";
    case State::Closed:
        return "closed";
    // Covers every state other than open and closed, so callers always get a printable text.
    default:
        return "unknown";
    }
}
