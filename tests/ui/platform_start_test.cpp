// The real program asked for a window platform whose plugin is not installed: one line that names
// it, instead of Qt's abort, and before any word about a missing display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

using namespace kivo::testing_support;

namespace {

TEST(PlatformAtStart, AMissingPluginIsNamedAndTheProgramEndsWithStatusOne) {
    TempFolder folder;
    for (const char* display : {":0", ""}) {
        SCOPED_TRACE(display);
        const Child child =
            StartChild(KIVO_PROGRAM, {}, "", folder.Path() / "runtime", folder.Path() / "state", [display] {
                setenv("QT_QPA_PLATFORM", "nosuch;other:x=1", 1);
                setenv("DISPLAY", display, 1);
                unsetenv("WAYLAND_DISPLAY");
            });
        ASSERT_GE(child.pid, 0);
        const Ran run = RunToEnd(child);
        const std::string& errors = run.errors;
        EXPECT_EQ(run.Status(), 1) << run.status;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(errors.rfind("KIVO cannot open its window on the platform \"nosuch\" or \"other\" that "
                               "QT_QPA_PLATFORM names: Qt's plugin for it is not installed; installed: ",
                               0),
                  0u)
            << errors;
        EXPECT_NE(errors.find("offscreen"), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

}  // namespace
