// Asking for the setup folder. Today a plain folder dialog of the platform;
// the folder chooser of the authoring program takes its place through
// SetFolderChooser, and tests script it the same way.
#pragma once

#include <functional>
#include <string>

class QWidget;

// caption is shown as the dialog's title; folder holds the proposed folder
// on entry and the chosen one (a Linux path) on return. False: cancelled.
using TFolderChooser = std::function<bool(QWidget* parent, const std::string& caption, std::string& folder)>;

bool ChooseSetupFolder(QWidget* parent, const std::string& caption, std::string& folder);
// Replaces the chooser; an empty function restores the folder dialog.
void SetFolderChooser(TFolderChooser chooser);
