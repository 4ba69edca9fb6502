// Test helper: what a PDF file draws, as the text of its compressed content
// streams, and the colours it fills with (text is filled), in order.
#pragma once

#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

// The inflated "stream ... endstream" bodies of the file that hold text
// ("BT"), in file order.
inline std::vector<std::string> PdfTextStreams(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = f.readAll();
  std::vector<std::string> out;
  qsizetype at = 0;
  while ((at = pdf.indexOf("stream", at)) >= 0) {
    if (at >= 3 && pdf.mid(at - 3, 3) == "end") {  // the end of the last one
      at += 6;
      continue;
    }
    qsizetype start = at + 6;
    if (start < pdf.size() && pdf[start] == '\r') ++start;
    if (start < pdf.size() && pdf[start] == '\n') ++start;
    const qsizetype end = pdf.indexOf("endstream", start);
    if (end < 0) break;
    at = end + 9;
    QByteArray body = pdf.mid(start, end - start);
    // qUncompress wants the inflated size first; it grows the buffer when
    // the guess is short.
    const quint32 guess = static_cast<quint32>(body.size()) * 8 + 1024;
    QByteArray sized;
    for (int shift : {24, 16, 8, 0}) sized.append(static_cast<char>((guess >> shift) & 0xFF));
    QByteArray inflated = qUncompress(sized + body);
    if (inflated.contains("BT")) out.push_back(inflated.toStdString());
  }
  return out;
}

// The fill colours ("r g b scn") set in a content stream, in order.
inline std::vector<std::string> PdfFillColours(const std::string& stream) {
  std::vector<std::string> out;
  static const QRegularExpression fill("([0-9.]+ [0-9.]+ [0-9.]+) scn");
  auto it = fill.globalMatch(QString::fromLatin1(stream.data(), static_cast<qsizetype>(stream.size())));
  while (it.hasNext()) out.push_back(it.next().captured(1).toStdString());
  return out;
}
