/*
 * Checks the viewer's media helpers without a real player or timer: ParseSoundText reads BGSOUND
 * tag texts and sound link names, ParseMetaRefresh reads META refresh tags, TMetaTimer fires a
 * refresh target as the manual clock is advanced, and TBackgroundSound resolves names to files and
 * drives a recording output. In the sound fixture a map stands in for the publication's members,
 * keyed by upper-cased names, and each event the output receives is logged so the order of open,
 * play and close can be compared. Time passes only through the tests' Advance calls, so each timer
 * outcome follows from the milliseconds given.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/gui/dialogs.h"
#include "platform/gui/timer.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/media/background_sound.h"
#include "viewer/media/meta_refresh.h"
#include "viewer/media/sound_text.h"

// A bare link name leaves Persistent unset (nullopt), while a text with SRC= sets it to true or
// false; names come back trimmed and upper-cased with their folder parts and dots kept.
TEST(SoundText, TagTextsAndLinkNames) {
  struct {
    const char* text;
    const char* name;
    bool loop;
    std::optional<bool> persistent;
  } cases[] = {
      {"birds.wav", "BIRDS.WAV", false, std::nullopt},
      {"  sounds\\birds.wav  ", "SOUNDS\\BIRDS.WAV", false, std::nullopt},
      {"SRC=\"birds.wav\"", "BIRDS.WAV", false, false},
      {"src='birds.wav' loop=infinite", "BIRDS.WAV", true, false},
      {"SRC=birds.wav LOOP=-1", "BIRDS.WAV", true, false},
      {"SRC=birds.wav LOOP=1", "BIRDS.WAV", false, false},
      {"SRC=birds.wav LOOP=1 PERSISTENT", "BIRDS.WAV", true, true},
      {"SRC = \"music.mid\"x", "MUSIC.MID", false, false},
      {"..\\sounds\\birds.wav", "..\\SOUNDS\\BIRDS.WAV", false, std::nullopt},  // a link from a page in a folder
      {".\\birds.wav", ".\\BIRDS.WAV", false, std::nullopt},
      {"SRC=\"..\\sounds\\birds.wav\" LOOP=INFINITE", "..\\SOUNDS\\BIRDS.WAV", true, false},
      {"old.v2\\birds.wav", "OLD.V2\\BIRDS.WAV", false, std::nullopt},       // a dot in a folder's name
      {"SRC=", "", false, false},
      {"", "", false, std::nullopt},
      // Case is ASCII letters only, whatever the program's locale.
      {"src=\"is\xE9.wav\" loop=infinite", "IS\xE9.WAV", true, false},
  };
  // The trace names the failing text, since every case shares these three checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TSoundText t = ParseSoundText(c.text);
    EXPECT_EQ(t.Name, c.name);
    EXPECT_EQ(t.Loop, c.loop);
    EXPECT_EQ(t.Persistent, c.persistent);
  }
}

// A delay above kMaxDelaySeconds is clamped to it, e.g. 99999999 gives the maximum, and a target
// is lower-cased in ASCII letters only; a missing separator or a non-numeric delay yields no
// value.
TEST(MetaRefresh, TagTexts) {
  struct {
    const char* text;
    bool armed;
    int delay;
    const char* target;
  } cases[] = {
      {"http-equiv=\"refresh\" content=\"5;URL=next.htm\"", true, 5, "next.htm"},
      {"HTTP-EQUIV=REFRESH CONTENT=\"2, url = Pages\\Two.htm\"", true, 2, "pages\\two.htm"},
      {"http-equiv=refresh content='0;back'", true, 0, "back"},
      {"http-equiv=refresh content=3;next.htm", true, 3, "next.htm"},   // no quote: kept whole
      {"http-equiv=refresh content=\"99999999;x.htm\"", true, TMetaTimer::kMaxDelaySeconds, "x.htm"},
      {"http-equiv=refresh content=\"soon;x.htm\"", false, 0, ""},      // not a number: ignored
      {"http-equiv=refresh content=\"5\"", false, 0, ""},               // no separator
      {"name=description content=\"5;x\"", false, 0, ""},               // not a refresh
      {"http-equiv=refresh", false, 0, ""},
      // Case is ASCII letters only, whatever the program's locale.
      {"HTTP-EQUIV=REFRESH CONTENT=\"1;INDEX\xC9.HTM\"", true, 1, "index\xC9.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = ParseMetaRefresh(c.text);
    ASSERT_EQ(r.has_value(), c.armed);
    if (!r) continue;
    EXPECT_EQ(r->DelaySeconds, c.delay);
    EXPECT_EQ(r->Target, c.target);
  }
}

// The clock is declared before meta, so it is built first and outlives it; active is read on every
// check, so tests can flip it between Advance calls.
class MetaTimer : public ::testing::Test {
 protected:
  ManualTimerClock clock;
  bool active = true;
  std::vector<std::string> fired;
  TMetaTimer meta{[this] { return active; }, [this](const std::string& t) { fired.push_back(t); }};
};

// Five seconds are 5000 ms: after 4999 nothing fires, the next 1 ms fires it, and since it is then
// disarmed a further 20000 ms add nothing.
TEST_F(MetaTimer, FiresOnceAfterTheDelayWhileActive) {
  meta.ProcesaMeta("http-equiv=refresh content=\"5;URL=next.htm\"");
  clock.Advance(4999);
  EXPECT_TRUE(fired.empty());
  clock.Advance(1);
  EXPECT_EQ(fired, std::vector<std::string>{"next.htm"});
  clock.Advance(20000);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_FALSE(meta.Armed());
}

// A timer that falls due while the program is inactive stays armed and fires on the first advance
// after active turns true.
TEST_F(MetaTimer, WaitsForTheProgramToBeActive) {
  active = false;
  meta.ProcesaMeta("http-equiv=refresh content=\"1;back\"");
  clock.Advance(3000);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(meta.Armed());
  active = true;
  clock.Advance(1000);
  EXPECT_EQ(fired, std::vector<std::string>{"back"});
}

// A delay of 0 still needs one clock tick; the second refresh is cancelled by Disarm before its 2
// seconds pass.
TEST_F(MetaTimer, ZeroDelayMovesOnAtOnceAndNavigationDisarms) {
  meta.ProcesaMeta("http-equiv=refresh content=\"0;a.htm\"");
  clock.Advance(1);
  EXPECT_EQ(fired, std::vector<std::string>{"a.htm"});
  meta.ProcesaMeta("http-equiv=refresh content=\"2;b.htm\"");
  meta.Disarm();
  clock.Advance(5000);
  EXPECT_EQ(fired.size(), 1u);
}

namespace {

// The output is moved into TBackgroundSound, so the log lives outside it and self keeps a pointer
// through which the test can signal the end of playback.
struct RecordingOutput : ISoundOutput {
  struct Log {
    std::vector<std::string> events;
    ISoundOutput* self = nullptr;
  };
  explicit RecordingOutput(Log& log) : log(log) { log.self = this; }
  bool Open(const std::string& file) override {
    log.events.push_back("open " + file);
    return true;
  }
  void Play() override { log.events.push_back("play"); }
  void Close() override { log.events.push_back("close"); }
  Log& log;
};

class Sound : public ::testing::Test {
 protected:
  // An unknown name maps to an empty path, which TBackgroundSound treats as a missing file, as
  // AMissingSoundPlaysNothing shows.
  Sound()
      : sound([this](const std::string& name) {
                  auto it = files.find(name);
                  return it == files.end() ? std::string() : it->second;
                },
                std::make_unique<RecordingOutput>(log)) {}
  void End() { log.self->OnEnd(); }
  std::map<std::string, std::string> files{{"BIRDS.WAV", "/p/1/birds.wav"},
                                           {"A\\BIRDS.WAV", "/p/2/birds.wav"},
                                           {"TUNE.MID", "/p/3/tune.mid"}};
  // log and dialogs are declared before sound, so both exist when sound is constructed with the
  // recording output.
  RecordingOutput::Log log;
  TScriptedDialogs dialogs;
  TBackgroundSound sound;
};

using Events = std::vector<std::string>;

}  // namespace

// ssonido is what a followed link calls; a sound that is not persistent is closed by it.
TEST_F(Sound, ALinkSoundPlaysOnceAndStopsAtTheNextLink) {
  sound.PlaySound("birds.wav");
  EXPECT_EQ(log.events, (Events{"open /p/1/birds.wav", "play"}));
  EXPECT_TRUE(sound.Playing());
  sound.ssonido();
  EXPECT_FALSE(sound.Playing());
  EXPECT_EQ(log.events.back(), "close");
}

TEST_F(Sound, LoopingAndPersistentSounds) {
  sound.PlaySound("SRC=birds.wav LOOP=INFINITE");
  EXPECT_TRUE(sound.Looping());
  sound.ssonido();
  EXPECT_FALSE(sound.Playing()) << "looping but not persistent";

  sound.PlaySound("SRC=birds.wav LOOP=-1 PERSISTENT");
  sound.ssonido();
  EXPECT_TRUE(sound.Playing()) << "persistent sounds go on across links";
  sound.cierraMP1();
  EXPECT_FALSE(sound.Playing());
}

// Deactivation closes the output but keeps the sound marked as playing, so activation reopens and
// replays the same file.
TEST_F(Sound, DeactivationClosesAndActivationStartsAgain) {
  sound.PlaySound("SRC=birds.wav LOOP=INFINITE");
  log.events.clear();
  sound.ApplicationDeActivate();
  EXPECT_EQ(log.events, Events{"close"});
  EXPECT_TRUE(sound.Playing());
  sound.ApplicationActivate();
  EXPECT_EQ(log.events, (Events{"close", "open /p/1/birds.wav", "play"}));
}

// End of a looping sound replays without reopening; end of a one-shot closes it, and later
// activation does not revive it.
TEST_F(Sound, TheEndRepeatsALoopAndEndsAnythingElse) {
  sound.PlaySound("SRC=birds.wav LOOP=INFINITE");
  log.events.clear();
  End();
  EXPECT_EQ(log.events, Events{"play"});
  sound.PlaySound("birds.wav");
  log.events.clear();
  End();
  EXPECT_EQ(log.events, Events{"close"});
  EXPECT_FALSE(sound.Playing());
  sound.ApplicationActivate();
  EXPECT_EQ(log.events, Events{"close"}) << "a sound that ended does not start again";
}

// "a\\birds.wav" upper-cases to A\\BIRDS.WAV, which maps to /p/2, not the top folder's /p/1.
TEST_F(Sound, TwoMembersWithOneFileNamePlayAsTwoSounds) {
  sound.PlaySound("birds.wav");
  sound.PlaySound("a\\birds.wav");
  EXPECT_EQ(sound.FileName(), "/p/2/birds.wav");
}

TEST_F(Sound, ABgsoundTagStartsItsSoundOnce) {
  sound.PlaySound("SRC=birds.wav");  // the tag's text
  sound.SoundRequest("birds.wav");   // the same tag as the engine's request
  EXPECT_EQ(log.events, (Events{"open /p/1/birds.wav", "play"}));
}

// Both TUNE.MIDI and tune.mid produce exactly one message and no playback.
TEST_F(Sound, MidiMusicIsNamedAndNotPlayed) {
  sound.PlaySound("TUNE.MIDI");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_FALSE(sound.Playing());
  dialogs.calls.clear();
  sound.PlaySound("tune.mid");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_NE(dialogs.calls[0].text.find("tune.mid"), std::string::npos);
  EXPECT_FALSE(sound.Playing());
  sound.ApplicationActivate();
  EXPECT_EQ(dialogs.calls.size(), 1u) << "coming back does not ask again";
  // In the publication's language.
  SetLanguageCode("FR");
  // The language is set back to EN right after, so the later checks and other tests see English
  // strings.
  sound.PlaySound("tune.mid");
  SetLanguageCode("EN");
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[1].text,
            "La musique tune.mid ne peut pas \xEAtre jou\xE9\x65 : la musique MIDI n'est pas prise en charge.");
}

TEST_F(Sound, AMissingSoundPlaysNothing) {
  sound.PlaySound("gone.wav");
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(sound.Playing());
}
