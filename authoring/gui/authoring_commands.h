// IAuthoringCommands: what the main window does for the windows it opens.
// The publication window, the setup window, the wizard and the start-up
// chooser reach the main window through it and the project it holds,
// never through its class: they start its commands and routines and tell
// it what changed of what it shows.
#pragma once

#include <string>

class TAuthoringProject;
class TPreviewForm;
class TPublicationForm;

class IAuthoringCommands {
 public:
  virtual ~IAuthoringCommands() = default;

  // The open project and the program's settings.
  virtual TAuthoringProject& Project() = 0;

  // ---- routines
  // seleccionaHTM: asks for a home page; true with its stored path.
  virtual bool seleccionaHTM(const std::string& title, std::string& chosen) = 0;
  // A new publication from the folder of its home page, in the publication
  // window.
  virtual void nuevaPub(const std::string& home) = 0;
  // A help page in the one help window.
  virtual void helpV(const std::string& page) = 0;
  // A preview window for a file of the outline.
  virtual TPreviewForm* ShowPreview(const std::string& path, int file_class) = 0;
  // The publication window, while one is open, and making one.
  virtual TPublicationForm* Publication() const = 0;
  virtual TPublicationForm* crearPublicationForm() = 0;
  // The publication window is going.
  virtual void PublicationClosed(TPublicationForm* form) = 0;
  // The reopen list changed: its menu items follow.
  virtual void ajustaReopen() = 0;
  // The start-up chooser was made (the main window's timer shows it), and
  // closed (the commands can be used).
  virtual void SetChooserFlag(bool on) = 0;
  virtual void ChooserClosed() = 0;

  // ---- commands
  // Save as: false when nothing was saved (cancelled, refused or failed).
  virtual bool Saveas1Click() = 0;
  virtual void Compile1Click() = 0;
  virtual void setupbtnClick() = 0;
  virtual void helpin1Click() = 0;
  virtual void NewWizard1Click() = 0;
  virtual void Open1Click() = 0;
};
