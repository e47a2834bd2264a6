#include "uAbout.h"

#include "uForms.h"
#include "ui_uAbout.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace {

bool IsMemoKey(const QKeyEvent& AKey) {
    return AKey.matches(QKeySequence::Cancel) || AKey.key() == Qt::Key_Return ||
           AKey.key() == Qt::Key_Enter;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* AOwner)
    : QDialog(AOwner)
    , ui(std::make_unique<Ui::TfrmAbout>()) {
    ui->setupUi(this);
    // An ordinary window with every title-bar button, not a dialog's reduced set.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Only the main window keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->Button1->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TfrmAbout::Button1Click);
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::Button1Click() {
    close();
}

// Alt+S would animate a press and click 100 ms later; the window goes at once instead.
bool TfrmAbout::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == ui->Button1 && AEvent->type() == QEvent::Shortcut &&
        !static_cast<QShortcutEvent*>(AEvent)->isAmbiguous()) {
        ui->Button1->click();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// Esc presses the button; the memo, when it has the focus, keeps Esc and Enter to itself
// instead of handing them to the dialog.
void TfrmAbout::keyPressEvent(QKeyEvent* AEvent) {
    if (focusWidget() == ui->Memo1 && IsMemoKey(*AEvent)) {
        AEvent->accept();
        return;
    }
    if (AEvent->matches(QKeySequence::Cancel)) {
        ui->Button1->click();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfrmAbout::showEvent(QShowEvent* AEvent) {
    if (!FShown) {
        FShown = true;
        CenterOnScreen(*this);
    }
    QDialog::showEvent(AEvent);
}
