// The open-file dialog on a display, in the offscreen platform: what the person sees of it and
// what it answers.
#include "platform/gui/choosefiledialog.h"
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/qtprinters.h"
#include "support/xserver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a temporary folder of six subfolders, three of them ending in .app, and options
// that filter on .app.
class ChooseFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mixed case ("beta" beside "Alpha" and "Utilities") shows in the expected orders that
        // sorting ignores case.
        for (const QString &name : {u"Alpha"_s, u"beta"_s, u"iCal.app"_s, u"Other.app"_s, u"Utilities"_s, u"Zeta.app"_s})
            QDir(folder.path()).mkdir(name);
        options = {.title = u"Please locate iCal..."_s,
                   .prompt = u"iCal could not be found in the 'Applications' folder. Please select iCal."_s,
                   .actionCaption = u"Select"_s,
                   .initialFolder = folder.path(),
                   .filterName = u"iCal.app"_s,
                   .filterExtension = u"app"_s};
    }

    // The names the list shows, top to bottom: as soon as they are `expected`, or as they stand
    // when the test's patience ends (the folder is read, and then sorted, while the event loop runs).
    static QStringList listing(const platform::ChooseFileDialog &dialog, const QStringList &expected)
    {
        const auto *view = dialog.fileDialog()->findChild<QTreeView *>(u"treeView"_s);
        // Polls every 20 ms, since the model fills and sorts only while events run.
        const QDeadlineTimer deadline(testsupport::patientMs);
        QStringList names;
        for (;;) {
            names.clear();
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            // On timeout the current names are returned, so a failure prints what was actually
            // shown.
            if (names == expected || deadline.hasExpired())
                return names;
            QTest::qWait(20);
        }
    }

    static void press(const platform::ChooseFileDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        // Clicks through the file dialog's own button box. A failed ASSERT here ends only this
        // helper, not the test.
        auto *buttons = dialog.fileDialog()->findChild<QDialogButtonBox *>(u"buttonBox"_s);
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(which), nullptr);
        buttons->button(which)->click();
    }

    // Qt's file dialog keeps its history and column state in the user's configuration folder:
    // the test's own.
    testsupport::MacTree home;
    testsupport::AutostartFolder config;
    QTemporaryDir folder;
    platform::OpenFileDialogOptions options;
};

} // namespace

TEST_F(ChooseFileDialogTest, ThePromptStandsAboveAndTheFolderChooserShowsWhereThePersonIs)
{
    platform::ChooseFileDialog dialog(options);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), options.title);
    const auto *prompt = dialog.findChild<QLabel *>(u"prompt"_s);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), options.prompt);
    EXPECT_TRUE(prompt->isVisible());
    // The prompt's bottom edge must not reach below the top of the file dialog.
    EXPECT_LE(prompt->geometry().bottom(), dialog.fileDialog()->geometry().top());

    // The folder chooser has the room to show the whole path of the folder.
    const auto *lookIn = dialog.fileDialog()->findChild<QComboBox *>(u"lookInCombo"_s);
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->currentText(), QDir::toNativeSeparators(folder.path()));
    // The combo must be wider than the path's text plus its icon.
    EXPECT_GT(lookIn->width(), lookIn->fontMetrics().horizontalAdvance(lookIn->currentText()) + lookIn->iconSize().width());

    const auto *types = dialog.fileDialog()->findChild<QComboBox *>(u"fileTypeCombo"_s);
    ASSERT_NE(types, nullptr);
    // The filter is shown as the name followed by the extension pattern.
    EXPECT_EQ(types->itemText(0), u"iCal.app (*.app)"_s);
    EXPECT_EQ(dialog.fileDialog()->labelText(QFileDialog::Accept), u"Select"_s);
}

TEST_F(ChooseFileDialogTest, ApplicationBundlesAreListedFirstInEitherSortOrder)
{
    platform::ChooseFileDialog dialog(options);
    dialog.show();
    // The .app entries come first, then the other folders, each group in case-insensitive order.
    const QStringList ascending{u"iCal.app"_s, u"Other.app"_s, u"Zeta.app"_s, u"Alpha"_s, u"beta"_s, u"Utilities"_s};
    EXPECT_EQ(listing(dialog, ascending), ascending);

    dialog.fileDialog()->findChild<QTreeView *>(u"treeView"_s)->sortByColumn(0, Qt::DescendingOrder);
    // Descending order reverses each group but keeps the .app entries first.
    const QStringList descending{u"Zeta.app"_s, u"Other.app"_s, u"iCal.app"_s, u"Utilities"_s, u"beta"_s, u"Alpha"_s};
    EXPECT_EQ(listing(dialog, descending), descending);
}

TEST_F(ChooseFileDialogTest, SelectAnswersThePickedFolderAndCancelNothing)
{
    const QString iCal = folder.filePath(u"iCal.app"_s);
    platform::ChooseFileDialog picked(options);
    picked.show();
    picked.fileDialog()->selectFile(iCal);
    press(picked, QDialogButtonBox::Open);
    EXPECT_EQ(picked.result(), QDialog::Accepted);
    // cleanPath evens out separators and a trailing slash before comparing.
    EXPECT_EQ(QDir::cleanPath(picked.pickedPath()), iCal);

    platform::ChooseFileDialog cancelled(options);
    cancelled.show();
    cancelled.fileDialog()->selectFile(iCal);
    press(cancelled, QDialogButtonBox::Cancel);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // Cancel gives an empty path even though a file was selected.
    EXPECT_TRUE(cancelled.pickedPath().isEmpty());
}
