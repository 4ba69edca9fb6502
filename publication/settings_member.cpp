/*
 * Unscrambles the settings member and, for whole archives, collects it and splits it into lines.
 */
#include "publication/settings_member.h"

#include <utility>

#include "archive/member_walk.h"
#include "platform/core/text.h"
#include "publication/publication_settings.h"
#include "publication/scramble.h"

std::string UnscrambleSettings(std::string scrambled) {
  TMemoryStream stream(std::move(scrambled));
  descrambleStream(stream);
  return stream.ToString();
}

void ReadSettingsMember(TArchiver& archiver, TStream& archive, TStringList& lines,
                        const std::function<void()>& between_blocks) {
  // An empty callback becomes a no-op, so both the stream and the walk can call it.
  const std::function<void()> go_on = between_blocks ? between_blocks : [] {};
  archive.SetPosition(0);
  TStoppableMemoryStream config(go_on);
  TMemberWalk walk(archiver, archive);
  walk.BeforeEachMember = go_on;
  while (walk.NextNamed(kSettingsMember)) walk.Expand(config);
  SplitSettingsLines(UnscrambleSettings(config.TakeString()), lines);
}
