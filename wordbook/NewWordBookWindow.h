#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// The new-word book: the words answered wrongly or added by hand, with their counters.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrmscb : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmscb(ProgramContext &context, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ProgramContext &m_context;
};
