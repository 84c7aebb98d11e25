/*
 * Builds test word data: an XML word file for a volume, a solid-colour picture per word, and
 * sample examples. ChooseUnit then reads the written file back through the program's own reader
 * into the context's current unit, so the word file must be written before ChooseUnit is called
 * for that volume.
 */
#include "WordFixture.h"

#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Produces a leading space, the name, and an HTML-escaped quoted value; attribute("Fav", "1")
// gives ` Fav="1"`.
QString attribute(const char *name, const QString &value) {
    return QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(name), value.toHtmlEscaped());
}

// Inner quotes are not escaped.
QString quoted(const QString &item) {
    return u'"' + item + u'"';
}

} // namespace

bool WriteFixtureWordFile(const QString &programDir, int volume, const QList<FixtureUnit> &units) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n"
                                 "  <!-- test words -->\n");
    for (const FixtureUnit &unit : units) {
        // The index restarts for every unit, so the first word of unit key K is element <Kw0/>.
        int index = 0;
        for (const FixtureWord &word : unit.words) {
            xml += QStringLiteral("  <%1w%2").arg(unit.unitKey).arg(index++);
            xml += attribute("English", EncodeField(word.english));
            xml += attribute("Chinese", EncodeField(word.chinese));
            xml += attribute("yinbiao", word.phonetic);
            xml += attribute("info", EncodeField(word.info));
            // Example attributes are numbered from 1: juzi1, juyi1, snd_juzi1. The sound attribute
            // encodes both items as one field, e.g. "a","b".
            for (int k = 0; k < word.examples.size(); ++k) {
                const ExampleText &example = word.examples[k];
                const QByteArray n = QByteArray::number(k + 1);
                xml += attribute(("juzi" + n).constData(), EncodeField(example.sentence));
                xml += attribute(("juyi" + n).constData(), EncodeField(example.translation));
                xml += attribute(
                    ("snd_juzi" + n).constData(),
                    EncodeField(quoted(example.soundName) + u',' + quoted(example.secondItem)));
            }
            // Fav is left out when empty, unlike the other attributes, which are always written.
            if (!word.fav.isEmpty())
                xml += attribute("Fav", word.fav);
            xml += QStringLiteral("/>\n");
        }
    }
    xml += QStringLiteral("</words>\n");
    // The xml folder is not created here, so it must already exist or open fails and false is
    // returned.
    QFile file(programDir + QStringLiteral("/Data/RJ/xml/hanzi%1.xml").arg(volume));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only if some bytes were written and the flush succeeded.
    return file.write(xml.toUtf8()) > 0 && file.flush();
}

bool WriteFixturePicture(const QString &programDir, const QString &word, QSize size) {
    const QString path =
        programDir + QStringLiteral("/Data/RJ/picture/") + word + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    // Saved explicitly as PNG in one colour; size is the only thing that varies.
    return image.save(path, "PNG");
}

// Path and unit key come from the context's layout and UnitKey, the words from ReadUnitWords. The
// whole CurrentUnit is then assigned, so any field not set here takes its default value.
void ChooseUnit(ProgramContext &context, int volume, int unit) {
    CurrentUnit chosen;
    chosen.volume = volume;
    chosen.unit = unit;
    chosen.wordFilePath = context.layout().wordFile(volume);
    chosen.unitKey = UnitKey(volume, unit);
    ReadUnitWords(chosen.wordFilePath, chosen.unitKey, chosen.words);
    context.unit = chosen;
}

// For word "cat" and k = 2, the example holds "Sentence 2 with cat.", "第2句：cat", the same sentence
// again, and "second2". A count below 1 gives an empty list.
QList<ExampleText> FixtureExamples(const QString &word, int count) {
    QList<ExampleText> examples;
    for (int k = 1; k <= count; ++k)
        examples.append({QStringLiteral("Sentence %1 with %2.").arg(k).arg(word),
                         QStringLiteral("第%1句：%2").arg(k).arg(word),
                         QStringLiteral("Sentence %1 with %2.").arg(k).arg(word),
                         QStringLiteral("second%1").arg(k)});
    return examples;
}
