/*
 * Writes small particle files into a temporary directory, loads them as emitters and checks the
 * values read, the files refused and the running life of a finite emitter. The fixture supplies
 * the file writer, while its base provides the scene and the frame runner that moves time forward.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/particle_system.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::ParticleSystem;

class ParticleSystemTest : public testing_support::EngineTest {
  protected:
    // A particle file holding the given dict entries.
    std::string write(const std::string& entries) {
        // The counter gives every file in a test its own name, such as p1.plist and then p2.plist,
        // so none overwrites an earlier one.
        const std::string path = (dir.path() / ("p" + std::to_string(++count) + ".plist")).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << entries
                            << "</dict></plist>";
        return path;
    }

    testing_support::TempDir dir;
    int count = 0;
};

TEST_F(ParticleSystemTest, ReadsTheEmitterAndItsRateAndArea) {
    ParticleSystem* emitter = ParticleSystem::create(
        write("<key>maxParticles</key><real>120</real><key>particleLifespan</key><real>1.5</real>"
              "<key>textureFileName</key><string>spark.png</string>"
              "<key>sourcePositionVariancex</key><real>40</real>"
              "<key>sourcePositionVariancey</key><integer>-5</integer>"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getTotalParticles(), 120);
    // Derived, not read: 120 particles over a life of 1.5 seconds is 80 a second.
    EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 80);
    EXPECT_EQ(emitter->getTextureFileName(), "spark.png");
    EXPECT_EQ(emitter->getDuration(), ParticleSystem::kDurationInfinity);
    // The variance reaches to both sides of the source, so each is doubled, and its sign is
    // dropped: 2 x 40 by 2 x 5.
    EXPECT_EQ(emitter->getContentSize(), engine::Size(80, 10));
    // A screen asks for a share of the file's rate.
    emitter->setEmissionRate(emitter->getEmissionRate() * 0.6f);
    EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 48);
    // A negative rate is clamped to zero.
    emitter->setEmissionRate(-3);
    EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 0);
}

TEST_F(ParticleSystemTest, BrokenFilesGiveNoEmitter) {
    // In order: an empty dict, each of the two required keys missing, a count that is text, a
    // negative count, then a duration and a texture name of the wrong type. The last two show that
    // optional keys are checked as well when present.
    const char* broken[] = {
        "",
        "<key>maxParticles</key><real>10</real>",
        "<key>particleLifespan</key><real>1</real>",
        "<key>maxParticles</key><string>many</string><key>particleLifespan</key><real>1</real>",
        "<key>maxParticles</key><real>-1</real><key>particleLifespan</key><real>1</real>",
        "<key>maxParticles</key><real>9</real><key>particleLifespan</key><real>1</real>"
        "<key>duration</key><true/>",
        "<key>maxParticles</key><real>9</real><key>particleLifespan</key><real>1</real>"
        "<key>textureFileName</key><integer>3</integer>",
    };
    for (const char* entries : broken) {
        EXPECT_EQ(ParticleSystem::create(write(entries)), nullptr) << entries;
    }
    EXPECT_EQ(ParticleSystem::create("no/such/effect.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create(write("<key>")), nullptr) << "not XML";
}

TEST_F(ParticleSystemTest, AFiniteEmitterStopsAndRemovesItselfWhenAsked) {
    const std::string file = write(
        "<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>0</real>"
        "<key>duration</key><real>0.5</real>");
    ParticleSystem* kept = ParticleSystem::create(file);
    // Held by a RefPtr because this emitter leaves its parent while frames run and is still read
    // afterwards; the scene keeps the other one alive.
    engine::RefPtr<ParticleSystem> removed(ParticleSystem::create(file));
    ASSERT_TRUE(kept && removed);
    EXPECT_FLOAT_EQ(kept->getEmissionRate(), 10) << "no life: the particles at once";
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(removed.get());
    // Two runs of 0.3 seconds straddle the duration of 0.5: still active at 0.3, finished by 0.6.
    frames.runSeconds(0.3f);
    EXPECT_TRUE(kept->isActive());
    frames.runSeconds(0.3f);
    EXPECT_FALSE(kept->isActive());
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(removed->getParent(), nullptr);
    // A finished emitter that stayed in the scene can be started again, and 0.6 seconds from here
    // outlast its duration once more.
    kept->resetSystem();
    EXPECT_TRUE(kept->isActive());
    frames.runSeconds(0.6f);
    EXPECT_FALSE(kept->isActive());
}

}  // namespace
