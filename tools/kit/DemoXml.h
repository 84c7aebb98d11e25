#pragma once

#include "tools/kit/DemoSource.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The XML and INI files of an edition, made from its sources through the program's own content
// code (field codec, word-file names), so the program reads exactly what the kit writes. Every
// function returns the whole file, and the same sources always give the same bytes.

// Set.ini: [BasicSet] from the edition source, [Book] page counts and page lists.
QByteArray SettingsFileBytes(const SourceEdition &edition, const QList<QStringList> &pageLists);

// unit.xml: the top node, one node per volume, one leaf per unit.
QByteArray UnitTreeBytes(const SourceEdition &edition, const QList<SourceVolume> &volumes);

// hanzi<N>.xml: one record per word, named by its unit key.
QByteArray WordFileBytes(const SourceVolume &volume);

// book<NN>_dyzs.xml: the key points of every unit.
QByteArray KeyPointsBytes(const SourceVolume &volume);

// A test paper: one element per item, every attribute but item13 in the field codec.
QByteArray PaperBytes(const SourcePaper &paper);

// The snd_juzi value of an example: its sound name (the sentence) and the word, each quoted.
QString ExampleSoundValue(const QString &sentence, const QString &word);

// Key points as an RTF document (for units whose key points are written as rich text).
QString KeyPointsRtf(const QString &title, const QString &text);

// The text espeak-ng is given for a sound option of a paper ("apple.mp3" speaks "apple").
QString SoundOptionSpeech(const QString &option);
bool IsSoundOption(const QString &option);
bool IsPictureOption(const QString &option);
