// SPDX-License-Identifier: GPL-3.0-or-later
// A GoogleTest fixture with a fresh folder under /tmp for each test, removed
// with everything in it afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

class TempDirTest : public testing::Test {
protected:
    // The folder is named /tmp/plexora-<name>-XXXXXX.
    explicit TempDirTest(std::string name) : m_name(std::move(name)) {}

    void SetUp() override
    {
        std::string tmpl = "/tmp/plexora-" + m_name + "-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { (void)std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;

private:
    std::string m_name;
};
