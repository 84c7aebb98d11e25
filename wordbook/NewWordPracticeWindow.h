#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// New-word practice of one volume's new words, opened from the new-word book menu.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrm_shengci_Practice : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_shengci_Practice(ProgramContext &context, QWidget *parent = nullptr);

    // The volume whose new words are practised (1..5).
    void setVolume(int volume) { m_volume = volume; }
    int volume() const { return m_volume; }
    QLabel *titleLabel() const { return m_title; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ProgramContext &m_context;
    int m_volume = 1;
    QLabel *m_title = nullptr;
};
