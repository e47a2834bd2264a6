#include "GameFixture.h"
#include "uAbout.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QAccessibleInterface& Accessible(QObject* AObject) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(AObject);
    EXPECT_NE(accessible, nullptr) << AObject->objectName().toStdString();
    return *accessible;
}

QString Name(QObject* AObject) {
    return Accessible(AObject).text(QAccessible::Name);
}

QString Description(QObject* AObject) {
    return Accessible(AObject).text(QAccessible::Description);
}

// The objects that stand in ARelation to AObject, such as the labels that name it.
QList<QObject*> Related(QObject* AObject, QAccessible::Relation ARelation) {
    QList<QObject*> related;
    for (const auto& [other, relation] : Accessible(AObject).relations(ARelation))
        related << other->object();
    return related;
}

// Both windows as the program creates them; a screen reader sees every control, the covered ones
// too.
class AccessibilityTest : public GameFixture {
protected:
    TfrmAbout About;
};

TEST_F(AccessibilityTest, EveryControlHasAName) {
    // A screen reader announces these by their role alone.
    const QStringList containers{QStringLiteral("ClientArea"), QStringLiteral("MainMenu1")};
    for (QWidget* window : {static_cast<QWidget*>(&Form), static_cast<QWidget*>(&About)}) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
                containers.contains(name))
                continue;
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(Name(control).isEmpty());
        }
    }
    for (const char* menu : {"MainMenu1", "Game1", "About1"}) {
        QAccessibleInterface& accessible = Accessible(Find<QWidget>(menu));
        for (int item = 0; item < accessible.childCount(); ++item) {
            SCOPED_TRACE(testing::Message() << menu << " item " << item);
            EXPECT_FALSE(accessible.child(item)->text(QAccessible::Name).isEmpty());
        }
    }
}

// Glyphs and pictures read out as they are tell a listener nothing.
TEST_F(AccessibilityTest, GlyphButtonsAndPicturesAreNamedForWhatTheyAre) {
    struct TCase {
        const char* Control;
        const char* Name;
    };
    const TCase cases[] = {
        {"Button3", "Move piece left"}, {"Button4", "Move piece right"}, {"Button5", "Drop piece"},
        {"Image1", "Playfield"},        {"Image2", "Next piece"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Control);
        EXPECT_EQ(Name(Find<QWidget>(c.Control)), QLatin1String(c.Name));
    }
    EXPECT_FALSE(Description(Find<QWidget>("Image1")).isEmpty());
}

TEST_F(AccessibilityTest, LabelsNameTheirControls) {
    struct TCase {
        const char* Label;
        const char* Control;
    };
    const TCase cases[] = {
        {"Label1", "cmbPieces"},
        {"Label2", "cmbLevel"},
        {"lblPoints", "lblTotalPoints"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        QWidget* label = Find<QWidget>(c.Label);
        QWidget* control = Find<QWidget>(c.Control);
        EXPECT_EQ(Related(control, QAccessible::Label), QList<QObject*>{label});
        EXPECT_EQ(Related(label, QAccessible::Labelled), QList<QObject*>{control});
    }
}

// A screen reader announces an item by its name and the keys that run it: its shortcut, or else
// Alt with its letter.
TEST_F(AccessibilityTest, MenuItemsTellTheirNamesAndKeys) {
    struct TCase {
        const char* Menu;
        int Item;
        const char* Name;
        const char* Keys;
    };
    const TCase cases[] = {
        {"Game1", 0, "Begin game", "Alt+B"},
        {"Game1", 1, "Pause", "P"},
        {"Game1", 2, "Quit", "Ctrl+Q"},
        {"About1", 0, "About", "Alt+A"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QAccessibleInterface* item = Accessible(Find<QWidget>(c.Menu)).child(c.Item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), QLatin1String(c.Name));
        EXPECT_EQ(item->text(QAccessible::Accelerator), QLatin1String(c.Keys));
    }
}

TEST_F(AccessibilityTest, PreviewDescribesTheNextPiece) {
    QWidget* preview = Find<QWidget>("Image2");
    BeginGame(tsLong, {tsSquare, tsLShapeInverse});
    EXPECT_EQ(Description(preview), QString()) << "no piece is previewed before the first landing";
    DropAt(0);
    EXPECT_EQ(Description(preview), QStringLiteral("Square"));
    DropAt(1);
    EXPECT_EQ(Description(preview), QStringLiteral("L-Shape Inverse"));
}

// What screen readers are told to speak at once, wherever the focus is. From Qt 6.8 on the game
// sends an announcement, which a handler of the test hears; before, a notification named with the
// words appears in the window, and is looked for there, as Qt 6.4 tells a handler nothing while no
// screen reader listens.
class TSpoken {
public:
    TSpoken() { FPrevious = QAccessible::installUpdateHandler(&Heard); }
    ~TSpoken() {
        QAccessible::installUpdateHandler(FPrevious);
        FAnnouncements.clear();
    }
    TSpoken(const TSpoken&) = delete;
    TSpoken& operator=(const TSpoken&) = delete;

    static bool Told(const QWidget& AWindow, const QString& AWords) {
        if (FAnnouncements.contains(AWords))
            return true;
        for (QWidget* control : AWindow.findChildren<QWidget*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            if (accessible != nullptr && accessible->role() == QAccessible::Notification &&
                control->isVisible() && accessible->text(QAccessible::Name) == AWords)
                return true;
        }
        return false;
    }

private:
    static void Heard(QAccessibleEvent* AEvent) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (AEvent->type() == QAccessible::Announcement)
            FAnnouncements << static_cast<QAccessibleAnnouncementEvent*>(AEvent)->message();
#else
        Q_UNUSED(AEvent);
#endif
    }

    static inline QStringList FAnnouncements;
    QAccessible::UpdateHandler FPrevious = nullptr;
};

// Both windows shown, the main one active, with a game of Longs, which stack to the top in a few
// drops.
class GameOverSpokenTest : public GameFixture {
protected:
    void SetUp() override {
        Form.SetAboutForm(&About);
        ASSERT_TRUE(ShowActive(Form));
        Fallback = tsLong;
        BeginGame(tsLong);
    }

    void PlayToTheEnd() {
        while (Form.Board().State() != bsGameOver)
            Form.acDownExecute();
        // The words go once the focus has settled, as the event loop goes on.
        QTest::qWait(0);
    }

    TfrmAbout About;
    TSpoken Spoken;
};

// The About window has the keyboard, but a screen reader speaks of the main window's end at once.
TEST_F(GameOverSpokenTest, WithAboutInFrontTheFocusAndTheWordsGoAtOnce) {
    Action("About2")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&About, ShortLimitMs()));
    PlayToTheEnd();
    ASSERT_TRUE(About.isActiveWindow());
    EXPECT_EQ(Form.focusWidget(), Button("Button6"));
    EXPECT_TRUE(TSpoken::Told(Form, QStringLiteral("Game Over")));

    Press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form, ShortLimitMs()));
    EXPECT_EQ(QApplication::focusWidget(), Button("Button6"));
}

} // namespace
