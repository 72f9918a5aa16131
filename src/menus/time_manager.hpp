#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/net/http_client.hpp"

namespace eng {
class Button;
class Image;
} // namespace eng

// The days of the daily reward, whole days at 00:00.
namespace daydate {

using Day = std::chrono::sys_days;

// "MM-dd-yyyy" exactly (two-digit month and day, four-digit year, a real calendar day), with
// no culture involved; nothing else reads as a day.
std::optional<Day> parseRecordDate(std::string_view text);
std::string recordDate(Day day); // "MM-dd-yyyy"

// The device's culture for date text: French when the environment's language (LC_ALL,
// LC_TIME, LANG) is French, else English (United States). Tests may set it.
enum class Culture { English, French };
Culture culture();
void setCulture(Culture c);
void detectCulture();

// A day as the culture's default date-time text: "5/14/2024 12:00:00 AM", "14/05/2024 00:00:00".
// For the log only: the claim is recorded with claimRecord.
std::string formatDeviceDate(Day day);

// The claim's record, "yyyy-MM-dd": the same text whatever the device's language.
std::string claimRecord(Day day);
// A claim record as any version of the game wrote it: "yyyy-MM-dd"; "MM-dd-yyyy" (the store's
// default); and the culture texts of earlier versions, English "M/d/yyyy h:mm:ss AM" and French
// "dd/MM/yyyy HH:mm:ss", told apart by the form of their time, so a record reads the same day
// whatever the language is now (a bare "a/b/yyyy" goes by a part above 12, else the culture).
// Nothing after the time.
std::optional<Day> parseClaimRecord(std::string_view text);

// A day the time source may believably report: the years 2020 to 2099. A reply outside them
// would record a claim that closes the reward for good, or open it every day.
bool believableDay(Day day);
// "HH:mm:ss" exactly, a real time of day.
bool isTimeOfDay(std::string_view text);

} // namespace daydate

// The address of the web time source: a setting of the build (RUVU_TIME_SOURCE_URL), which
// `ruvu --time-source URL` replaces before the first scene.
const std::string& timeSourceUrl();
void setTimeSourceUrl(std::string url);

// The one persistent time manager: fetches the date from the web time source. The world's
// RunState knows which one it is.
class TimeManager : public eng::Component {
public:
    TimeManager();
    static TimeManager* sharedInstance(eng::World& world);

    void awake() override;
    void start() override;
    bool callMethod(std::string_view name) override;

    // Fetches one time record. A fetch asked for while one is in flight waits for that one.
    eng::Routine getTime();
    const std::string& getCurrentDateNow() const { return _currentDate; }
    const std::string& getCurrentTimeNow() const { return _currentTime; }

    std::string _url;
    std::string _timeData;
    std::string _currentTime;
    std::string _currentDate; // "MM-dd-yyyy", empty until a first good record

private:
    eng::HttpCall inFlight_;
};

// On the daily reward button: opens it (green marker) when the time source's day is later
// than the day of the last claim, else closes it (red marker).
class DailyReward : public eng::Component {
public:
    eng::Ref<eng::Button> timerButton;
    eng::Ref<eng::GameObject> readyMarker; // carries an Image

    void start() override;
    bool callMethod(std::string_view name) override;

    eng::Routine CheckTime();
    void updateTime();
    void CheckBool();
    void enableButton();
    void disableButton();
    void validateTime();

    // What the last check found: open, closed, or unknown before any day was compared.
    enum class State { Unknown, Open, Closed };
    State state() const { return state_; }
    static const char* stateName(State s);

private:
    daydate::Day m_LastDateRecorded{};
    daydate::Day m_CurrentDate{};
    State state_ = State::Unknown;
};
