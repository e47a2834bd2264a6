#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmAbout;
}

// The About window: the game's title, version and credits; closing it only hides it.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* AOwner = nullptr);
    ~TfrmAbout() override;

    void Button1Click();

private:
    std::unique_ptr<Ui::TfrmAbout> ui;
};
