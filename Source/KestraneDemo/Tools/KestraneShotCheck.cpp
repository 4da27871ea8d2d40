// KestraneShotCheck <file.png>...: every file exists, reads as a PNG and is not one flat colour.
// Prints one line per file; the exit status is 0 when every file passes, 1 otherwise (2 without files).

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	/** Empty when the picture at Path is a readable PNG of more than one colour, else why not. */
	std::string CheckShot(const char* Path, png_uint_32& OutWidth, png_uint_32& OutHeight)
	{
		if (!std::filesystem::is_regular_file(Path))
		{
			return "missing";
		}
		png_image Image;
		std::memset(&Image, 0, sizeof(Image));
		Image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_file(&Image, Path))
		{
			return std::string("not a readable PNG: ") + Image.message;
		}
		Image.format = PNG_FORMAT_RGBA;
		OutWidth = Image.width;
		OutHeight = Image.height;
		std::vector<std::uint32_t> Pixels(static_cast<size_t>(Image.width) * Image.height);
		if (Pixels.empty() || !png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr))
		{
			const std::string Reason = Pixels.empty() ? "no pixels" : Image.message;
			png_image_free(&Image);
			return "not a readable PNG: " + Reason;
		}
		for (const std::uint32_t Pixel : Pixels)
		{
			if (Pixel != Pixels[0])
			{
				return std::string();
			}
		}
		const unsigned char* const Rgba = reinterpret_cast<const unsigned char*>(Pixels.data());
		char Colour[16];
		std::snprintf(Colour, sizeof(Colour), "#%02x%02x%02x%02x", Rgba[0], Rgba[1], Rgba[2], Rgba[3]);
		return std::string("blank: every pixel is ") + Colour;
	}
}

int main(int ArgC, char** ArgV)
{
	if (ArgC < 2)
	{
		std::fprintf(stderr, "usage: %s <file.png>...\n", ArgV[0]);
		return 2;
	}
	int Failed = 0;
	for (int Arg = 1; Arg < ArgC; ++Arg)
	{
		png_uint_32 Width = 0;
		png_uint_32 Height = 0;
		const std::string Problem = CheckShot(ArgV[Arg], Width, Height);
		if (Problem.empty())
		{
			std::printf("ok %s (%ux%u)\n", ArgV[Arg], static_cast<unsigned>(Width), static_cast<unsigned>(Height));
		}
		else
		{
			std::printf("FAIL %s: %s\n", ArgV[Arg], Problem.c_str());
			++Failed;
		}
	}
	return Failed == 0 ? 0 : 1;
}
