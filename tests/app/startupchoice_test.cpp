// The start-up decision alone: which settings window, or which refusal, for each executable
// place and Gestalt answer. No window and no process; the built program's runs are in
// startup_test.cpp.
#include "app/startupchoice.h"

#include <gtest/gtest.h>

namespace {

const QString onDiskImage = QStringLiteral("/Volumes/Tarnivel/Tarnivel.app/Contents/MacOS/Tarnivel");
const QString copied = QStringLiteral("/Applications/Tarnivel.app/Contents/MacOS/Tarnivel");

struct Case {
    const char *name;
    QString executable;
    std::optional<qint32> systemVersion;
    StartupChoice expected;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class ChooseStartup : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ChooseStartup, ChoosesTheWindowOrTheRefusal)
{
    const Case &c = GetParam();
    EXPECT_EQ(chooseStartup(c.executable, onDiskImage, c.systemVersion), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ChooseStartup, ::testing::Values(
    Case{"tiger_9_2", copied, 0x0922, StartupChoice::TigerWindow},
    Case{"tiger_10_4_11", copied, 0x1049, StartupChoice::TigerWindow},
    Case{"leopard_lowest", copied, 0x1050, StartupChoice::LeopardWindow},
    Case{"leopard_highest", copied, 0x105F, StartupChoice::LeopardWindow},
    Case{"failed_query", copied, std::nullopt, StartupChoice::LeopardWindow},
    Case{"snow_leopard", copied, 0x1060, StartupChoice::RefuseTooNew},
    Case{"later", copied, 0x1120, StartupChoice::RefuseTooNew},
    // The disk image is refused whatever the system says, even when it is too new.
    Case{"disk_image_tiger", onDiskImage, 0x1049, StartupChoice::RefuseDiskImage},
    Case{"disk_image_too_new", onDiskImage, 0x1068, StartupChoice::RefuseDiskImage},
    Case{"disk_image_failed_query", onDiskImage, std::nullopt, StartupChoice::RefuseDiskImage},
    // Only that exact place counts: another volume, or a case that differs, runs.
    Case{"other_volume", QStringLiteral("/Volumes/Tarnivel 1/Tarnivel.app/Contents/MacOS/Tarnivel"), 0x1049,
         StartupChoice::TigerWindow},
    Case{"other_case", QStringLiteral("/Volumes/tarnivel/Tarnivel.app/Contents/MacOS/Tarnivel"), 0x1049,
         StartupChoice::TigerWindow}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
