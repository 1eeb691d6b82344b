// Arbitrary bytes as an image record and as an archive file: reading them may fail, but must
// never crash, hang or ask for memory the bytes cannot justify.

#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "platform/gfx/GfxFactory.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quorvane;

struct TFuzzSetup {
    std::unique_ptr<platform::TGfxDevice> Device;
    std::string Path;

    TFuzzSetup()
    {
        platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
        Device = platform::Factory().CreateDevice();
        Device->AddSwapChain(nullptr, {64, 64});
        Device->Connect();
        Path = (std::filesystem::temp_directory_path() / ("qv-fuzz-" + std::to_string(::getpid()) + ".asvf")).string();
    }
    ~TFuzzSetup() { std::remove(Path.c_str()); }
};

void ReadAsImage(const uint8_t* data, size_t size)
{
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    TGfxImage image;
    image.LoadFromStream(stream);
}

void ReadAsArchive(const TFuzzSetup& setup, const uint8_t* data, size_t size)
{
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(setup.Path.c_str(), "wb"), std::fclose);
        if (!file || std::fwrite(data, 1, size, file.get()) != size)
            return;
    }
    TGfxArchive archive;
    archive.SetOpenMode(aomReadOnly);
    archive.SetFileName(setup.Path);
    if (!archive.Ready())
        return;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < archive.RecordCount(); ++i)
        archive.ReadRecord(archive.RecordKey(i), bytes);
    // As start-up adds them, with the textures made as when they are first drawn.
    TGfxImages images;
    AddArchiveImages(images, archive, "Fuzz.asvf");
    for (int32_t i = 0; i < images.ItemCount(); ++i)
        if (const TGfxImage* image = images.Items(i))
            image->TextureCount();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFuzzSetup setup;
    ReadAsImage(data, size);
    ReadAsArchive(setup, data, size);
    return 0;
}
