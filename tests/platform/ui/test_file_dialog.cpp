// The program's own file dialog, shown for real: it leaves nothing in the user's folders. Qt's
// dialog would keep its history, last folder and view in the user's configuration folder.
//
// Where Qt keeps a user's settings is fixed the first time a process asks, so the dialog runs in
// a process of its own (this test program, asked for this case alone) whose home and
// configuration folders are fresh; the case looks at them once it has ended.

#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"

#include "TestUtil.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace test_file_dialog {

namespace {

const char* const kRunIn = "MORVEL_TEST_DIALOG_FOLDER";

// Everything below `folder`, folders included.
std::vector<std::string> Everything(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        found.push_back(entry.path().string());
    return found;
}

// Goes to the folder, types the name into the shown dialog and presses Enter, as a user does.
void AnswerShownDialog(const QString& folder, const QString& name)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
        QTimer::singleShot(10, [folder, name] { AnswerShownDialog(folder, name); });
        return;
    }
    dialog->setDirectory(folder);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    if (!edit || !buttons) {
        ADD_FAILURE() << "the dialog has no name field";
        dialog->reject();
        return;
    }
    QTest::keyClicks(edit, name);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    EXPECT_TRUE(QTest::qWaitFor([&] { return open && open->isEnabled(); }, 5000));
    QTest::keyPress(edit, Qt::Key_Return);
}

// The run inside the child: Load Test's dialog over a folder with a test in it.
void RunDialog(const std::string& folder)
{
    const std::string test = folder + "/t.mv5";
    testutil::WriteFile(test, "");
    CFileDialog dialog(true, "mv5", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "MV5 File (*.mv5)|*.mv5|MV4 File (*.mv4)|*.mv4||");
    QTimer::singleShot(0, [&] { AnswerShownDialog(QString::fromStdString(folder), "t.mv5"); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString(test.c_str()));
}

} // namespace

TEST(FileDialogTest, ARealDialogLeavesNothingInTheUsersFolders)
{
    if (const char* folder = std::getenv(kRunIn)) {
        RunDialog(folder);
        return;
    }
    testutil::TempDir home, config, tests;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* xdg : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        env.remove(xdg);
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path().string()));
    env.insert(kRunIn, QString::fromStdString(tests.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=FileDialogTest.ARealDialogLeavesNothingInTheUsersFolders"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string output = child.readAll().toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    EXPECT_EQ(Everything(config.path()), std::vector<std::string>());
    EXPECT_EQ(Everything(home.path()), std::vector<std::string>());
}

} // namespace test_file_dialog
