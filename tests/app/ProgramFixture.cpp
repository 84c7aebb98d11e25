// The shared start-up of the running-program test programs.

#include "ProgramFixture.h"

void ProgramFixture::setUp() {
    // Each test gets a fresh temporary folder. QVERIFY leaves setUp at once if the folder is not
    // usable.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_sound = std::make_unique<RecordingSound>();
}

void ProgramFixture::tearDown() {
    // The program is destroyed here, while the dialogs and sound it was started with still exist.
    m_program.reset();
}

Program *ProgramFixture::start(const SampleContentOptions &options) {
    if (!WriteSampleContent(m_dir->path(), options))
        return nullptr;
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    if (m_program)
        m_program->show();
    return m_program.get();
}

// volume and unit count from 1. The result is null when the tree, the volume or the unit is
// missing.
QTreeWidgetItem *ProgramFixture::unitItem(int volume, int unit) const {
    QTreeWidgetItem *top = main()->tree()->topLevelItem(0);
    QTreeWidgetItem *volumeNode = top ? top->child(volume - 1) : nullptr;
    return volumeNode ? volumeNode->child(unit - 1) : nullptr;
}
