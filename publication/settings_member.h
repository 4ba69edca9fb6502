// The settings member of a compiled publication ("config.ttt"): the
// settings list, scrambled (scramble.h), as the compiler stores it. Every
// reader of it (the viewer's opening, the setup builder, the installer)
// unscrambles it here; the readers of a whole archive take it out of the
// archive and split it into lines here too.
#pragma once

#include <functional>
#include <string>

#include "archive/archiver.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"

// The member's name in the archive.
inline constexpr char kSettingsMember[] = "config.ttt";

// The settings list that the member's scrambled bytes hold.
std::string UnscrambleSettings(std::string scrambled);

// The settings lines of the compiled publication in archive (read from its
// start with archiver's key): every member named kSettingsMember (without
// regard to case) expanded, unscrambled and split by SplitSettingsLines.
// The walk goes as far as TMemberWalk::NextNamed goes. No lines when there
// is no such member; the archive's errors pass. between_blocks, when given,
// is called before each member and between the blocks the settings are
// expanded in: it stops the reading by throwing.
void ReadSettingsMember(TArchiver& archiver, TStream& archive, TStringList& lines,
                        const std::function<void()>& between_blocks = {});
