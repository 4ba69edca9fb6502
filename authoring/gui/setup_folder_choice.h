// Asking for the setup folder: the authoring program's folder chooser,
// replaceable through SetFolderChooser so that tests can script it.
#pragma once

#include <functional>
#include <string>

class QWidget;

// caption is shown as the dialog's title; folder holds the proposed folder
// on entry ("" or a folder that is gone: the user's home folder) and the
// chosen one (a Linux path) on return. False: cancelled.
using TFolderChooser = std::function<bool(QWidget* parent, const std::string& caption, std::string& folder)>;

bool ChooseSetupFolder(QWidget* parent, const std::string& caption, std::string& folder);
// Replaces the chooser; an empty function restores the folder chooser.
void SetFolderChooser(TFolderChooser chooser);
