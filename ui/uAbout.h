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

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    std::unique_ptr<Ui::TfrmAbout> ui;
    bool FShown = false;
};
