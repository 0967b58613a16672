#include <gtest/gtest.h>

#include <stb_image.h>

#include <fstream>

#include "engine/render/asset_name.h"
#include "engine/render/gl_fixture.h"
#include "engine/render/gl_textures.h"
#include "engine/render/png_file.h"

namespace lurk {
namespace {

// A content folder of its own with textures/stripes.png (red over blue, 1 x 8), fine.png (256 x
// 256, its columns black and white by turns), grey.png (4 x 4 of 128), and image-effect
// shaders: effects/overlay.frag (the picture's blue as red, the texture "uOverlay"'s red as
// green) and broken.frag.
class TextureTest : public GlFixture {
protected:
    // The base is constructed first, so makeContent() is static and fills the folder before the
    // engine is given its path.
    TextureTest() : GlFixture(makeContent()) {}
    // This body runs before the base's members are destroyed, so the folder goes while the engine
    // still exists.
    ~TextureTest() override { std::filesystem::remove_all(root()); }

    static std::filesystem::path root() {
        return std::filesystem::temp_directory_path() / ("lurk-textures-" + std::to_string(::getpid()));
    }
    static std::filesystem::path makeContent() {
        std::filesystem::create_directories(root() / "textures");
        std::vector<uint8_t> stripes;
        for (int y = 0; y < 8; ++y) stripes.insert(stripes.end(), {uint8_t(y < 4 ? 255 : 0), 0, uint8_t(y < 4 ? 0 : 255), 255});
        std::string problem;
        EXPECT_TRUE(writePng(root() / "textures" / "stripes.png", 1, 8, stripes, problem)) << problem;
        std::vector<uint8_t> fine;
        for (int i = 0; i < 256 * 256; ++i) {
            const uint8_t v = i % 2 ? 255 : 0;
            fine.insert(fine.end(), {v, v, v, 255});
        }
        EXPECT_TRUE(writePng(root() / "textures" / "fine.png", 256, 256, fine, problem)) << problem;
        std::vector<uint8_t> grey;
        for (int i = 0; i < 16; ++i) grey.insert(grey.end(), {128, 128, 128, 255});
        EXPECT_TRUE(writePng(root() / "textures" / "grey.png", 4, 4, grey, problem)) << problem;
        std::filesystem::create_directories(root() / "shaders" / "effects");
        std::ofstream(root() / "shaders" / "effects" / "overlay.frag") << R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
uniform sampler2D uOverlay;
void main() { fragColor = vec4(texture(uSource, vUv).b, texture(uOverlay, vUv).r, 0.0, 1.0); }
)";
        std::ofstream(root() / "shaders" / "broken.frag") << "#version 330 core\nvoid main() { nonsense; }\n";
        return root();
    }
    std::string quadWith(const std::string& texture) {
        // With black behind the poster, a red, blue or white pixel can only come from its texture.
        return camera(R"("backgroundColor": [0, 0, 0, 1])") + ", " +
               mesh("Poster", R"({ "shader": "unlit", "texture": ")" + texture + R"(" })", R"("scale": [3, 3, 1])", "quad");
    }
};

TEST_F(TextureTest, ATextureShowsTheRightWayUp) {
    load(quadWith("stripes"));
    const auto picture = draw();
    // Twelve pixels above and below the middle; a flipped picture would swap the two colours.
    EXPECT_TRUE(near(at(picture, 32, 20), {255, 0, 0}));
    EXPECT_TRUE(near(at(picture, 32, 44), {0, 0, 255}));
}

// Red over blue twice down the poster: asked for by the texture's scale, or by one repeat every
// 1.5 m of its 3 m face; a scale that is a mirror turns the order over.
TEST_F(TextureTest, ATextureRepeatsByItsScaleOrByTheMetresOfTheFace) {
    struct Case {
        const char* what;
        const char* fields;  // the material's, besides the texture
        bool redFirst;
    };
    const Case cases[] = {
        {"scaled twice along v", R"("textureScale": [1, 2])", true},
        {"once every 1.5 m", R"("textureMetres": 1.5)", true},
        {"both: once every 3 m, twice over", R"("textureScale": [1, 2], "textureMetres": 3)", true},
        {"mirrored along v", R"("textureScale": [1, -2])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(camera(R"("backgroundColor": [0, 0, 0, 1])") + ", " +
             mesh("Poster", std::string(R"({ "shader": "unlit", "texture": "stripes", )") + c.fields + " }",
                  R"("scale": [3, 3, 1])", "quad"));
        const auto picture = draw();
        const glm::ivec3 red{255, 0, 0}, blue{0, 0, 255};
        EXPECT_TRUE(near(at(picture, 32, 11), c.redFirst ? red : blue));
        EXPECT_TRUE(near(at(picture, 32, 25), c.redFirst ? blue : red));
        EXPECT_TRUE(near(at(picture, 32, 39), c.redFirst ? red : blue));
        EXPECT_TRUE(near(at(picture, 32, 53), c.redFirst ? blue : red));
    }
}

// A surface's texture is sRGB: its grey of 128 is a fifth of white's light, and shows as the 128
// it is (read as a plain half it would show as 188). Fine's 256 texels across some 50 pixels
// are read from its mipmaps, each texel of them the average light of black and white columns:
// half of white's, which shows as 188 (a mipmap averaging the sRGB numbers would give 128, and
// a missing one black).
TEST_F(TextureTest, ASurfaceTextureIsReadAsSrgbThroughItsMipmaps) {
    const std::pair<const char*, int> cases[] = {{"grey", 128}, {"fine", 188}};
    for (const auto& [texture, shown] : cases) {
        SCOPED_TRACE(texture);
        load(quadWith(texture));
        EXPECT_TRUE(near(centre(draw()), {shown, shown, shown}, 3));
    }
}

TEST_F(TextureTest, AContentShaderDrawsAnEffectWithTheMaterialsNamedTextures) {
    std::vector<MaterialEffect*> effects = loadWithEffects(1, "");
    effects[0]->material.shader = "effects/overlay";
    effects[0]->material.setTexture("uOverlay", "stripes");
    const auto picture = draw();
    // The source is plain blue, so red is 255 everywhere. Green is the stripes' red, 255 in the
    // upper half and 0 in the lower, which also shows that the overlay is the right way up.
    EXPECT_TRUE(near(at(picture, 32, 8), {255, 255, 0}));
    EXPECT_TRUE(near(at(picture, 32, 56), {255, 0, 0}));
}

// A texture that cannot be loaded draws white; an effect shader that cannot be, copies (the
// blue background stays). Either is logged once, naming it, however many frames use it.
TEST_F(TextureTest, AMissingBrokenOrUnsafeTextureOrShaderIsLoggedOnceAndStoodInFor) {
    struct Case {
        bool shader;
        const char* name;
        glm::ivec3 centre;
    };
    // From the textures folder, "../textures/stripes" leads back to a file that exists, so white
    // there shows that the name itself was refused. "nowhere" appears both as a texture and as a
    // shader.
    const Case cases[] = {
        {false, "nowhere", {255, 255, 255}},      {false, "../textures/stripes", {255, 255, 255}},
        {false, "builtin:marble", {255, 255, 255}}, {true, "nowhere", {0, 0, 255}},
        {true, "broken", {0, 0, 255}},            {true, "../textures/stripes", {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count below covers this name alone.
        game_.log().clear();
        if (c.shader) {
            loadWithEffects(1, "")[0]->material.shader = c.name;
        } else {
            load(quadWith(c.name));
        }
        EXPECT_TRUE(near(centre(draw()), c.centre));
        // A second frame uses the same bad asset and must not add another line.
        draw();
        ASSERT_EQ(game_.log().lines().size(), 1u);
        EXPECT_NE(game_.log().lines()[0].find(std::string("\"") + c.name + "\""), std::string::npos)
            << game_.log().lines()[0];
    }
}

TEST(AssetNames, StayInsideTheirFolder) {
    for (const char* good : {"wall", "Wall_2", "walls/old brick-3"}) EXPECT_TRUE(isAssetName(good)) << good;
    // Refused are the empty name, steps out of the folder, absolute paths, empty path parts, dots,
    // colons and backslashes. Names carry no extension: "stripes" stands for stripes.png.
    for (const char* bad : {"", "../secret", "/etc/passwd", "walls//brick", "walls/", "a.png", "c:x", "a\\b"}) {
        EXPECT_FALSE(isAssetName(bad)) << bad;
    }
}

TEST(BuiltinTextures, AreMadeInCode) {
    for (const char* name : {"noise", "checker"}) {
        TextureImage image;
        ASSERT_TRUE(builtinImage(name, image)) << name;
        EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
        // Looks for two neighbouring bytes that differ; reaching the end means every byte is the
        // same, as in a buffer never filled.
        EXPECT_NE(std::adjacent_find(image.rgba.begin(), image.rgba.end(), std::not_equal_to<>()), image.rgba.end());
    }
}

using ScreenshotTest = GlFixture;

TEST_F(ScreenshotTest, APictureReadBackFromItsPngIsTheSame) {
    load(camera() + ", " + mesh("Box", kUnlitRed));
    const auto picture = draw();
    const auto file = game_.dataDirectory / "shot.png";
    std::string problem;
    ASSERT_TRUE(writePng(file, kSize, kSize, picture, problem)) << problem;
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, so the copy below can count on
    // width * height * 4 bytes. The buffer belongs to stb and is freed once copied.
    stbi_uc* read = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    const std::vector<uint8_t> back(read, read + static_cast<size_t>(width) * height * 4);
    stbi_image_free(read);
    EXPECT_EQ(width, kSize);
    EXPECT_EQ(height, kSize);
    EXPECT_TRUE(back == picture);
    EXPECT_TRUE(near(at(back, 0, 0), {0, 0, 255}));
}

TEST(WritePng, RefusesAPictureOfTheWrongSizeOrAFolderItCannotWriteTo) {
    const auto folder = std::filesystem::temp_directory_path();
    std::string problem;
    // 2 x 2 pixels of 4 bytes need 16, so 15 is one short.
    EXPECT_FALSE(writePng(folder / "short.png", 2, 2, std::vector<uint8_t>(15), problem));
    EXPECT_NE(problem.find("needs 16 bytes, got 15"), std::string::npos) << problem;
    // Zero width needs zero bytes and gets them, so the size itself must be refused.
    EXPECT_FALSE(writePng(folder / "empty.png", 0, 4, {}, problem));
    // Four bytes are right for one pixel, which leaves the absent folder as the reason to fail.
    EXPECT_FALSE(writePng(folder / "no-such-folder" / "x.png", 1, 1, std::vector<uint8_t>(4), problem));
    EXPECT_NE(problem.find("cannot be written"), std::string::npos) << problem;
}

}  // namespace
}  // namespace lurk
