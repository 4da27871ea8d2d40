/*
 * Keeps one set of framebuffers alive across renders and rebuilds it when the size or sample count
 * changes. Resize has to succeed first, BindForDrawing then directs draws at it, and ReadPixels
 * copies the finished colours to memory. The stored Width, Height and Samples describe the buffers
 * that exist, and the binding, the resolve and the read all take their extent from them. Every
 * method that makes GL calls needs the context current.
 */
#include "GlRenderTarget.h"

#include <cstring>

FGlRenderTarget::~FGlRenderTarget()
{
	Release();
}

void FGlRenderTarget::Release()
{
	// An object that was never sized, or was already released, makes no GL call here.
	if (!DrawFramebuffer && !Renderbuffers[0])
	{
		return;
	}
	glDeleteFramebuffers(1, &DrawFramebuffer);
	glDeleteFramebuffers(1, &ResolveFramebuffer);
	glDeleteRenderbuffers(3, Renderbuffers);
	DrawFramebuffer = 0;
	ResolveFramebuffer = 0;
	Renderbuffers[0] = Renderbuffers[1] = Renderbuffers[2] = 0;
	Width = Height = Samples = 0;
}

bool FGlRenderTarget::Resize(int32 InWidth, int32 InHeight, int32 InSamples, FString& OutError)
{
	if (InWidth == Width && InHeight == Height && InSamples == Samples)
	{
		return true;
	}
	// This also zeroes the stored size, so a failed attempt does not match the early return above
	// and the next call tries again.
	Release();

	const bool bMultisampled = InSamples > 1;
	// The third renderbuffer is the resolve target. Without multisampling its name stays 0, which
	// glDeleteRenderbuffers ignores.
	glGenRenderbuffers(bMultisampled ? 3 : 2, Renderbuffers);
	glBindRenderbuffer(GL_RENDERBUFFER, Renderbuffers[0]);
	glRenderbufferStorageMultisample(GL_RENDERBUFFER, bMultisampled ? InSamples : 0, GL_SRGB8_ALPHA8, InWidth, InHeight);
	glBindRenderbuffer(GL_RENDERBUFFER, Renderbuffers[1]);
	glRenderbufferStorageMultisample(GL_RENDERBUFFER, bMultisampled ? InSamples : 0, GL_DEPTH_COMPONENT32F, InWidth, InHeight);

	glGenFramebuffers(1, &DrawFramebuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Renderbuffers[0]);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Renderbuffers[1]);
	GLenum Status = glCheckFramebufferStatus(GL_FRAMEBUFFER);

	// The resolve framebuffer is made only once the drawing one is complete; otherwise the first
	// bad status goes straight to the error below.
	if (bMultisampled && Status == GL_FRAMEBUFFER_COMPLETE)
	{
		glBindRenderbuffer(GL_RENDERBUFFER, Renderbuffers[2]);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_SRGB8_ALPHA8, InWidth, InHeight);
		glGenFramebuffers(1, &ResolveFramebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, ResolveFramebuffer);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Renderbuffers[2]);
		Status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
	}
	if (Status != GL_FRAMEBUFFER_COMPLETE)
	{
		OutError = FString::Printf(TEXT("Framebuffer of %d x %d with %d samples is incomplete (status 0x%04x, GL error 0x%04x)"), InWidth, InHeight, InSamples, Status, glGetError());
		Release();
		return false;
	}
	Width = InWidth;
	Height = InHeight;
	Samples = InSamples;
	return true;
}

void FGlRenderTarget::BindForDrawing() const
{
	glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer);
	glViewport(0, 0, Width, Height);
}

void FGlRenderTarget::ReadPixels(TArray<FColor>& OutPixels) const
{
	GLuint ReadFramebuffer = DrawFramebuffer;
	if (ResolveFramebuffer)
	{
		glBindFramebuffer(GL_READ_FRAMEBUFFER, DrawFramebuffer);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ResolveFramebuffer);
		// Multisampled pixels cannot be read directly, so the blit averages them first. Source and
		// destination rectangles must be equal for such a blit.
		glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
		ReadFramebuffer = ResolveFramebuffer;
	}
	glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadFramebuffer);

	// FColor's memory order is B, G, R, A, which GL_BGRA reads directly.
	static_assert(sizeof(FColor) == 4);
	OutPixels.SetNumUninitialized(Width * Height);
	// Pixels are 4 bytes, so with this alignment rows follow each other without padding, as the
	// array expects.
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glReadPixels(0, 0, Width, Height, GL_BGRA, GL_UNSIGNED_BYTE, OutPixels.GetData());

	// OpenGL's first row is the bottom one.
	TArray<FColor> Row;
	Row.SetNumUninitialized(Width);
	const SIZE_T RowBytes = sizeof(FColor) * Width;
	// Swaps rows from both ends inwards. With a height of 5, rows 0 and 4 and rows 1 and 3 change
	// places and row 2 stays.
	for (int32 Top = 0, Bottom = Height - 1; Top < Bottom; ++Top, --Bottom)
	{
		FColor* TopRow = OutPixels.GetData() + Top * Width;
		FColor* BottomRow = OutPixels.GetData() + Bottom * Width;
		std::memcpy(Row.GetData(), TopRow, RowBytes);
		std::memcpy(TopRow, BottomRow, RowBytes);
		std::memcpy(BottomRow, Row.GetData(), RowBytes);
	}
	// Opaque sections can store an alpha below 1 when vertex colour is used, so the value read
	// back is no measure of coverage.
	for (FColor& Pixel : OutPixels)
	{
		Pixel.A = 255;
	}
}
