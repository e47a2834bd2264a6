#include "ui/uAbout.h"

#include "ui_uAbout.h"

TfrmAbout::TfrmAbout(QWidget* AOwner)
    : QDialog(AOwner)
    , ui(std::make_unique<Ui::TfrmAbout>()) {
    ui->setupUi(this);
    // Only the main window keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(ui->Button1, &QPushButton::clicked, this, &TfrmAbout::Button1Click);
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::Button1Click() { close(); }
