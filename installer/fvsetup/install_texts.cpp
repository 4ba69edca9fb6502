#include "installer/fvsetup/install_texts.h"

namespace {

constexpr int kTexts = 12;

struct TLanguage {
  const char* code;
  const char* texts[kTexts];
};

const TLanguage kLanguages[] = {
    {"EN",
     {"Install", "Cancel", "Close", "This will install:", "into the folder:", "Installing...",
      "The installation is complete.", "The installation failed: ",
      "The folder already holds other files. Do you want to install into it?", "&Yes", "&No", "OK"}},
    {"SP",
     {"Instalar", "Cancelar", "Cerrar", "Se instalará:", "en la carpeta:", "Instalando...",
      "La instalación ha terminado.", "La instalación ha fallado: ",
      "La carpeta ya contiene otros archivos. ¿Desea instalar en ella?", "&Sí", "&No", "Aceptar"}},
    {"DU",
     {"Installeren", "Annuleren", "Sluiten", "Dit wordt geïnstalleerd:", "in de map:", "Bezig met installeren...",
      "De installatie is voltooid.", "De installatie is mislukt: ",
      "De map bevat al andere bestanden. Wilt u erin installeren?", "&Ja", "&Nee", "OK"}},
    {"FR",
     {"Installer", "Annuler", "Fermer", "Ceci sera installé :", "dans le dossier :", "Installation en cours...",
      "L'installation est terminée.", "L'installation a échoué : ",
      "Le dossier contient déjà d'autres fichiers. Voulez-vous y installer ?", "&Oui", "&Non", "OK"}},
    {"CA",
     {"Instal·la", "Cancel·la", "Tanca", "S'instal·larà:", "a la carpeta:", "S'està instal·lant...",
      "La instal·lació ha acabat.", "La instal·lació ha fallat: ",
      "La carpeta ja conté altres fitxers. Voleu instal·lar-hi?", "&Sí", "&No", "D'acord"}},
    {"GR",
     {"Installieren", "Abbrechen", "Schließen", "Installiert wird:", "in den Ordner:", "Installation läuft...",
      "Die Installation ist abgeschlossen.", "Die Installation ist fehlgeschlagen: ",
      "Der Ordner enthält bereits andere Dateien. Möchten Sie darin installieren?", "&Ja", "&Nein", "OK"}},
    {"IT",
     {"Installa", "Annulla", "Chiudi", "Verrà installato:", "nella cartella:", "Installazione in corso...",
      "L'installazione è completata.", "L'installazione non è riuscita: ",
      "La cartella contiene già altri file. Installare comunque?", "&Sì", "&No", "OK"}},
    {"PO",
     {"Instalar", "Cancelar", "Fechar", "Será instalado:", "na pasta:", "A instalar...",
      "A instalação está concluída.", "A instalação falhou: ",
      "A pasta já contém outros ficheiros. Deseja instalar nela?", "&Sim", "&Não", "OK"}},
};

}  // namespace

const char* InstallText(const std::string& language, TInstallText text) {
  const TLanguage* lang = &kLanguages[0];
  for (const auto& l : kLanguages)
    if (language == l.code) lang = &l;
  return lang->texts[static_cast<int>(text)];
}
