#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/snapshot_renderer.h"
#include "gallery/gallery.h"
#include "gallery/gallery_checks.h"
#include "gallery/gallery_session.h"

namespace gallery {

namespace {

const char* const kLanguages[] = {"en", "fa"};

// One registered case in one language.
struct CaseInLanguage {
    const GalleryCase* galleryCase;
    std::string language;
};

std::vector<CaseInLanguage> everyCaseInEveryLanguage() {
    std::vector<CaseInLanguage> params;
    for (const GalleryCase& c : registeredCases()) {
        for (const char* language : kLanguages) {
            params.push_back({&c, language});
        }
    }
    return params;
}

std::string testName(const ::testing::TestParamInfo<CaseInLanguage>& info) {
    std::string name = info.param.galleryCase->name + "_" + info.param.language;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

class GalleryCaseTest : public GalleryTest, public ::testing::WithParamInterface<CaseInLanguage> {
  protected:
    void SetUp() override { setUpIn(GetParam().language); }
};

TEST_P(GalleryCaseTest, BuildsWithItsPicturesOnScreenInItsLanguage) {
    const GalleryCase& galleryCase = *GetParam().galleryCase;
    const CaseReport report = runCase(*this, galleryCase);
    EXPECT_TRUE(report.build.empty()) << "build:" << joined(report.build);
    EXPECT_TRUE(report.pictures.empty()) << "pictures:" << joined(report.pictures);
    EXPECT_TRUE(report.layout.empty()) << "off screen:" << joined(report.layout);
    EXPECT_TRUE(report.texts.empty()) << "texts:" << joined(report.texts);

    const std::filesystem::path folder = snapshotFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / snapshotFileName(galleryCase, language());
    EXPECT_TRUE(engine::SnapshotRenderer::renderScene(file.string())) << file;
}

INSTANTIATE_TEST_SUITE_P(Screens, GalleryCaseTest, ::testing::ValuesIn(everyCaseInEveryLanguage()),
                         testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GalleryCaseTest);

}  // namespace

}  // namespace gallery
