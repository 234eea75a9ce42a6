// CPrint: one report, written line by line to the printer or to an export
// file. The lines are kept until Close, which lays them out on paper (a
// fixed-pitch font, so columns line up) or writes the export file whole.
// A print job may also be drawn on through its device context.
// Texts are Windows-1252.
#pragma once

#include <QRect>

#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"

class CPrint {
 public:
  enum Mode { ModePrint = 0, ModeExport = 1 };
  // The indentation unit of SetTab on paper and in the file: one character.
  static constexpr int kFontPoints = 10;

  CPrint();
  ~CPrint();  // a job never closed is thrown away
  CPrint(const CPrint&) = delete;
  CPrint& operator=(const CPrint&) = delete;

  // The target of the next Open (0 print, 1 export); an open job keeps its own.
  void SetPrintMode(int mode) { m_mode = mode; }
  int GetPrintMode() const { return m_mode; }
  // The output's name: the document name on paper and the proposed export
  // file title; and the folder the export file is proposed in.
  void SetFileName(const std::string& name) { m_name = name; }
  const std::string& GetFileName() const { return m_name; }
  void SetFolder(const std::string& folder) { m_folder = folder; }

  // Asks for the printer (print mode) or the export file (export mode)
  // through the print dialogs or the prompter. False when the user
  // cancelled or the target can't be used: nothing is written then.
  bool Open();
  bool IsOpen() const { return m_open; }

  void OutLF(const std::string& text);
  void LineFeed() { OutLF(std::string()); }
  void AlignCentre() { m_centre = true; }
  void AlignLeft() { m_centre = false; }
  bool IsCentred() const { return m_centre; }
  // Indents the left-aligned lines that follow by `columns` characters.
  void SetTab(int columns) { m_tab = columns > 0 ? columns : 0; }
  void ClearTab() { m_tab = 0; }

  // Drawing on the printer of an open print job: the device context of its
  // page (the document starts at the first call), or null for an export job
  // or no job; the printable rectangle of the page in device pixels (empty
  // without a page); and the next page. Lines written too print after the
  // drawn pages, on a page of their own.
  Platform::Dc* GetPrinterDC();
  QRect GetDrawingRect();
  bool NewPage();

  // Prints the pages or writes the file (temporary file, then renamed).
  // False when nothing could be written; the job is over either way.
  bool Close();

  // Where the last job went: the PDF or export file, and pages printed.
  const std::string& LastOutput() const { return m_lastOutput; }
  int LastPages() const { return m_lastPages; }

  // The export file's text of a list of lines: each line indented by its
  // tab (an empty line stays empty), ended by CR LF; alignment plays no part
  // in a file.
  struct Line {
    std::string text;
    bool centred = false;
    int tab = 0;
  };
  static std::string ExportText(const std::vector<Line>& lines);

 private:
  bool PrintPages();
  bool WriteExport();

  int m_mode = ModePrint;
  int m_openMode = ModePrint;
  bool m_open = false;
  bool m_centre = false;
  int m_tab = 0;
  std::string m_name = "Report";
  std::string m_folder;
  std::string m_exportFile;
  Platform::PrintSettings m_settings;
  std::unique_ptr<Platform::Printer> m_printer;  // while a job draws on it
  std::vector<Line> m_lines;
  std::string m_lastOutput;
  int m_lastPages = 0;
};
