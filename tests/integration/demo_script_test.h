#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// A test that runs one of the demo scripts with the binaries of this build, as they are.
class DemoScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("GALDORA_DEMO_SKIP_BUILD", "1", 1);
        ::setenv("GALDORA_BUILD_DIR", GALDORA_BUILD_DIR, 1);
    }
    void TearDown() override {
        ::unsetenv("GALDORA_DEMO_SKIP_BUILD");
        ::unsetenv("GALDORA_BUILD_DIR");
    }
};
