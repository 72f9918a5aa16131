# Which of ruvu_tests' cases are not quick: the one list of them. tests/CMakeLists.txt reads it to
# discover these cases apart from the quick ones, and CTest reads it again after listing them, to
# label each one and give it its cost. A test no line names is quick.
#
# Each entry is a gtest filter pattern over the full name ("*" for any text, so "*Suite.*" also
# takes an instantiation's "Name/" in front) and about the seconds the test takes in a full -j8
# run on a quiet machine. The seconds become its COST: CTest starts the costly tests first, so the suite
# does not end waiting on a long test that happened to start last.

# The tests that open a window: they start a private Xvfb display and draw with Mesa's software
# GL (tests/desktop, and the hangar's picture in tests/menus). Their suites are named Desktop...,
# so a new one is a window test without a line of its own.
set(ruvu_window_tests
    "AutoplayWindow.*" 14
    "DesktopMenu.*" 8
    "DesktopHangar.*" 7
    "DesktopFlashes.*" 25
    "DesktopPad.*" 4
    "Desktop*" 1.5)

# The slow ones: more than about 2 s, or a whole level, the campaign or the balance report flown
# through the game binary. A window test of 2 s or more is labelled slow as well.
set(ruvu_slow_tests
    "SynthTool.TwoRunsWriteTheSameBytes" 4.5
    "LevelTracks.NoTwoShareTheirSound" 3
    "SqliteStore.ALockHeldPastTheExitNamesWhatWasNotSaved" 3
    "GeneratedMusic.OneShotsEndInSilence" 3
    "*HeldRun.*" 2.5
    "LateReply.*" 1.5
    "BalanceCommand.*" 1.5
    "AutoplayFrameRate.EveryFrameRateWinsWithTheSameKills" 1.5
    "Campaign.NewStorePlaysLevel01ThenLevel02ThroughTheMenu" 1
    "Campaign.ANewStoreWinsEveryLevelOnNormalAndStops" 4.5
    "Campaign.AChapterChangedInTheDataIsCheckedAndPlayed" 1
    "Campaign.ALevelItCannotWinStopsItAndIsNamed" 1
    "HangarCommandLine.TheCampaignBotSpendsWhatItsLevelsEarned" 1
    "DailyRewardCli.TheCampaignBotClaimsTheRewardOnANewStore" 0.5
    "Autoplay.PlaysTheWholeWaveScheduleOnTheChosenDifficulty" 0.5
    "RunOutcome.AutoplaySummaryAgreesWithWhatTheRunStored" 0.5
    "RunOutcome.ShipThatCannotSteerFallsShortAndStillCreditsItsStones" 0.5
    "RunOutcome.EmptyStoreWinsTheFirstLevel" 0.5
    "*AutoplayedShip.*" 0.5
    "*UpgradedShip.*" 0.5
    "*BossFinale.*" 0.5
    "PowerUpBot.*" 0.5
    "TimeSourceUnderAttack.*" 2
    "HostileFiles.*" 2)

# The entries as three lists side by side, for ZIP_LISTS.
set(ruvu_label_patterns)
set(ruvu_label_seconds)
set(ruvu_label_names)
foreach(label window slow)
    set(entries ${ruvu_${label}_tests})
    while(entries)
        list(POP_FRONT entries pattern seconds)
        list(APPEND ruvu_label_patterns "${pattern}")
        list(APPEND ruvu_label_seconds ${seconds})
        list(APPEND ruvu_label_names ${label})
    endwhile()
endforeach()

# At configure time: the patterns as one gtest filter.
if(NOT DEFINED ruvu_labelled_tests)
    list(JOIN ruvu_label_patterns ":" ruvu_labelled_filter)
    return()
endif()

# In CTest: each test the patterns took gets their labels, and the seconds of its slowest entry.
set(matched)
foreach(name IN LISTS ruvu_labelled_tests)
    set(labels)
    set(cost 0)
    foreach(pattern seconds label IN ZIP_LISTS ruvu_label_patterns ruvu_label_seconds
            ruvu_label_names)
        string(REGEX REPLACE "([][.+^$(){}|\\])" "\\\\\\1" regex "${pattern}")
        string(REPLACE "*" ".*" regex "${regex}")
        if(name MATCHES "^${regex}$")
            list(APPEND labels ${label})
            list(APPEND matched "${pattern}")
            if(seconds GREATER cost)
                set(cost ${seconds})
            endif()
        endif()
    endforeach()
    if(cost GREATER_EQUAL 2)
        list(APPEND labels slow)
    endif()
    list(REMOVE_DUPLICATES labels)
    set_tests_properties("${name}" PROPERTIES LABELS "${labels}" COST ${cost})
endforeach()

# A renamed test would quietly turn quick: say which lines no longer name one.
foreach(pattern label IN ZIP_LISTS ruvu_label_patterns ruvu_label_names)
    list(FIND matched "${pattern}" found) # (CTest reads this without IN_LIST's policy)
    if(found EQUAL -1)
        message(WARNING "tests/labels.cmake: no test matches \"${pattern}\" (${label})")
    endif()
endforeach()
