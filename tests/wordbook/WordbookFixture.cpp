/*
 * Test helpers that write word XML files, drive widgets through simulated mouse and key input,
 * read stored attributes back, and build a temporary program context. WordbookContext fills a
 * temporary directory with sample content, loads settings from it, and only then creates the
 * ProgramContext and a bare main widget. m_ok becomes true only after every one of these steps
 * succeeds.
 */
#include "WordbookFixture.h"

#include "SampleContent.h"
#include "content/ContentPaths.h"
#include "content/FieldCodec.h"
#include "content/Settings.h"
#include "content/XmlDocument.h"

#include <QFile>
#include <QTest>
#include <QWidget>

// Each element is named by record.element plus a running index, so element "w" gives w0, w1 and so
// on. English and Chinese values pass through EncodeField before HTML escaping, while extra
// attributes are only escaped.
bool WriteTestWordFile(const QString &programDir, int volume, const QList<TestRecord> &records) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n"
                                 "  <!-- test words -->\n");
    int index = 0;
    for (const TestRecord &record : records) {
        xml += QStringLiteral("  <%1%2 English=\"%3\" Chinese=\"%4\"")
                   .arg(record.element)
                   .arg(index++)
                   .arg(EncodeField(record.english).toHtmlEscaped(),
                        EncodeField(record.chinese).toHtmlEscaped());
        for (auto it = record.attributes.cbegin(); it != record.attributes.cend(); ++it)
            xml += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value().toHtmlEscaped());
        xml += QStringLiteral("/>\n");
    }
    xml += QStringLiteral("</words>\n");
    QFile file(programDir + QStringLiteral("/Data/RJ/xml/hanzi%1.xml").arg(volume));
    // Truncate replaces any existing file for this volume.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // An empty record list still writes the header and root element, so a zero-byte write means
    // failure.
    return file.write(xml.toUtf8()) > 0 && file.flush();
}

bool ClickControl(QWidget *window, const QString &name) {
    QWidget *control = window->findChild<QWidget *>(name);
    // A missing, hidden or disabled control gives false instead of a click, so tests can assert on
    // the result.
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    return true;
}

bool PressKey(QWidget *window, const QString &name, Qt::Key key) {
    QWidget *control = window->findChild<QWidget *>(name);
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    control->setFocus();
    QTest::keyClick(control, key);
    return true;
}

// A file that fails to load, or a missing attribute, gives nullopt, while an attribute that is
// present but empty gives an empty string.
std::optional<QString> StoredAttribute(const QString &path, int position, const char *name) {
    XmlDocument document;
    if (!document.load(path))
        return std::nullopt;
    const pugi::xml_attribute attribute = document.childAt(position).attribute(name);
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

WordbookContext::WordbookContext(quint32 seed, const QString &gBegin)
    : random(seed) {
    // Each early return leaves m_ok false and m_context null, so callers must check m_ok first.
    if (!m_dir.isValid())
        return;
    SampleContentOptions options;
    options.unitsPerVolume = 2;
    options.wordsPerUnit = 4;
    options.gBegin = gBegin;
    if (!WriteSampleContent(m_dir.path(), options))
        return;
    const SettingsLoad load = LoadSettings(ContentPaths(m_dir.path()));
    if (!load.ok)
        return;
    m_context =
        std::make_unique<ProgramContext>(m_dir.path(), load.settings, dialogs, random, sound);
    m_main = std::make_unique<QWidget>();
    m_main->setObjectName(QStringLiteral("Tfrm_Main"));
    m_context->mainWindow = m_main.get();
    m_ok = true;
}
