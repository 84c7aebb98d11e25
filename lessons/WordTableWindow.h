#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// The word table of a volume; it stands in for the main window while it is open.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrmdcb : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmdcb(ProgramContext &context, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ProgramContext &m_context;
};
