// Turns engine textures into GL textures the first time they are drawn.
//
// The file is read through FileUtils: a PNG is decoded with libpng, a raw
// RGBA file (render/ImageFile.h: pixels decoded already) copied. GL textures hold
// premultiplied alpha: a file that says "alpha: straight" in a text chunk is
// premultiplied on load; one that says "premultiplied" is uploaded as it is.
// A file that says nothing follows the loader's default, premultiplied,
// because every sheet and font page that tools/art writes is premultiplied.
//
// eng::Texture::rendererHandle() keeps the loader's slot number (one more than
// its index), so a texture is looked up without a search. A texture that
// cannot be loaded gets a slot too: it is logged once and then skipped.
// Decoding can start ahead of the first draw, on a worker thread
// (decodeAhead): the file is read on the calling thread, libpng runs on the
// worker, and the upload waits for the first draw, on the GL thread. A frame
// that meets several new textures decodes them side by side. A texture can
// also be uploaded ahead (uploadAhead), in two frames of its own: making a
// big texture's storage (fresh memory for the driver) costs the GL driver
// about as much as drawing a frame, filling it with its pixels a tenth of
// that, so the pixels go in a frame later (or at its first draw, if that
// comes first). Or only its storage is made ahead (storageAhead), for a
// texture a screen may or may not draw next: its pixels wait beside it and
// fill it at its first draw. While a texture decoding on a worker waits in
// that queue, a block of its storage's size waits beside it on pages faulted
// in ahead (render/WarmHeap.h), freed just before the driver makes that
// storage: the small blocks the heap hands out meanwhile cannot cut up its
// place.
// Filling can be spread too (setFillBandBytes): each frame that uploaded
// nothing of its own then fills a band of rows of what waits, top row first,
// within a byte budget, and a texture's first draw fills what is left. A
// texture is drawn only once it is filled whole.
// Without worker threads, decodeAhead can read a texture on the GL thread in
// frames of its own instead (setReadsOnIdleFrames: its file in a frame that
// uploaded nothing, its decode in another), and a texture queued ahead then
// has its storage made in a frame after those. With a slice budget
// (setReadSliceBytes), a raw RGBA file is read in slices of that many bytes,
// a slice a frame, straight into its pixels (render/SlicedImageRead.h):
// nothing is left to decode then. A texture drawn before its last slice reads
// the rest in that frame.
// A GL whose glGetError waits for the GPU to finish what was sent before it
// (a browser's: the whole upload crosses to the GPU process first) can leave
// the uploads to the renderer's own error check, a second of frames apart
// (setChecksUploadsLater), instead of waiting at each upload.
// A texture released (release) gives its memory back and is loaded again
// when drawn. When the GL context is lost, abandonGLObjects forgets every GL
// texture without deleting it (it went with the context): each texture is
// then read from its file and uploaded again at its next draw, as a released
// one is.
//
// A platform that fetches some files after launch (a web page's later
// download) says which are still on their way (setArrivingCheck): a texture of
// one is drawn as nothing for now, without a slot or a log line, and loaded at
// a draw after it has arrived; takeMetArrivingFile tells the platform that a
// frame wanted one, so it can hold the game until the file is there.
//
// Needs the GL context current while it is used and when it is destroyed.
#pragma once

#include "engine/Ref.h"
#include "render/PngImage.h"
#include "render/SlicedImageRead.h"
#include "render/WarmHeap.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class DrawList;
class Texture;

class TextureLoader {
public:
    TextureLoader() = default;
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    // How a PNG without an "alpha" text chunk is taken.
    void setUnstatedIsPremultiplied(bool premultiplied) { unstatedIsPremultiplied_ = premultiplied; }
    bool unstatedIsPremultiplied() const { return unstatedIsPremultiplied_; }
    // Whether decodeAhead may start worker threads (on by default). A platform
    // without threads (a browser page built without them) turns it off: every
    // texture is then decoded at its first draw.
    void setDecodeOnWorkers(bool workers) { decodeOnWorkers_ = workers; }
    // Without workers, whether decodeAhead's textures are read on this thread
    // ahead, in frames that upload nothing of its own (one file read or one
    // decode a frame), and a texture queued ahead is read and decoded in
    // frames before the one that makes its storage (off by default: each is
    // read in the frame that uploads it).
    void setReadsOnIdleFrames(bool reads) { readsOnIdleFrames_ = reads; }
    // Reading on idle frames, the bytes of a raw RGBA file's pixels read in a
    // frame; 0, the default, reads each file whole.
    void setReadSliceBytes(std::size_t bytes) { readSliceBytes_ = bytes; }
    // Bytes held by reads ahead not yet uploaded: files read, pixels decoded or read in part.
    std::size_t readAheadBytes() const;
    // Bytes of storage made ahead that a frame uploading nothing of its own
    // fills, in bands of whole rows (at least one); 0, the default, fills a
    // texture whole, in one upload.
    void setFillBandBytes(std::size_t bytes) { fillBandBytes_ = bytes; }
    // Whether uploads are left for the renderer's own check for GL errors
    // (uploadsChecked) instead of checked at once (off by default). The GL
    // does not say which call failed: an error found then is taken as the
    // failure of every upload since the last check (the renderer's draws
    // make none), each logged and its texture skipped from then on, as a
    // failure found at once is.
    void setChecksUploadsLater(bool later) { checksUploadsLater_ = later; }
    // The renderer asked the GL for errors after the uploads not yet checked:
    // `error`, GL_NO_ERROR for none, fails them all.
    void uploadsChecked(GLenum error);
    bool hasUncheckedUploads() const { return !unchecked_.empty(); }

    // Whether a full path is a file still arriving (none is, unless set).
    void setArrivingCheck(std::function<bool(const std::string& path)> isArriving)
    {
        isArriving_ = std::move(isArriving);
    }
    // Whether a draw since the last call met a texture whose file is still arriving.
    bool takeMetArrivingFile() { return std::exchange(metArriving_, false); }

    // The GL texture of `texture`, uploaded on first use; 0 when it cannot be
    // loaded (or its file is still arriving).
    GLuint glTextureFor(const Texture* texture);
    // Starts decoding `texture` on a worker thread unless it is uploaded or
    // being decoded already (a file that cannot be found is left to
    // glTextureFor, which reports it). Without workers, reading on idle
    // frames, queues it to be read in a frame that uploads nothing of its own.
    void decodeAhead(const Texture* texture);
    // The same for every texture `list` draws (on workers only: without
    // them, each is read where it is first drawn, in the same frame).
    void decodeAhead(const DrawList& list);
    // Takes over the decoding `early` has started: a loader made before the
    // GL context exists decodes what the first frame draws while the context
    // is made, and the renderer's loader uploads it without decoding again.
    void adoptDecodes(TextureLoader& early);
    // Queues `texture` to be uploaded before its first draw and starts
    // decoding it; uploadOneAhead uploads it.
    void uploadAhead(RefPtr<Texture> texture);
    // Queues `texture` to have its storage made before its first draw, in the
    // same queue, and starts decoding it; its first draw fills the storage.
    void storageAhead(RefPtr<Texture> texture);
    // Called once after each frame, unless a draw since the last call uploaded
    // or filled a texture (so at most one texture's storage is made in a frame
    // that did not need it): fills the storage of what was uploaded ahead
    // (with bands, a band of what waits, made ahead either way) and makes the
    // storage of the first queued texture that is decoded; reading on idle
    // frames, reads that texture, or else the next one decodeAhead queued, instead.
    // Queued textures a draw has uploaded meanwhile leave the queue.
    void uploadOneAhead();
    // Deletes the GL texture of `texture` if it is uploaded (or its storage
    // made), and takes it out of the upload-ahead queue, and drops what was read of it in slices so far;
    // its next draw loads it again.
    void release(const Texture* texture);
    // Forgets every GL texture, without a GL call: they went with a lost
    // context. Textures that could be loaded are loaded again when drawn
    // (those that could not stay reported once).
    void abandonGLObjects();
    // Bytes of RGBA8 texture memory held: uploaded, or made ahead (the white texture aside).
    std::size_t uploadedBytes() const;
    // A 1 x 1 opaque white texture for untextured quads.
    GLuint whiteTexture();
    // Number of engine textures uploaded so far (their storage made, at least).
    std::size_t uploadedCount() const;
    // Of those, the ones whose storage waits for (the rest of) its pixels.
    std::size_t unfilledCount() const { return unfilled_.size(); }
    // Bytes held on warm pages for the storage of queued textures (0 where
    // glibc's heap cannot be steered).
    std::size_t warmStorageBytes() const;

    // Reads and decodes a PNG or raw RGBA file found through FileUtils into premultiplied RGBA.
    static bool loadPremultiplied(const std::string& path, bool unstatedIsPremultiplied, RgbaImage& image,
                                  std::string& error);

private:
    struct Slot {
        const Texture* owner;
        std::string path;
        GLuint name;  // 0: could not be loaded
        std::size_t bytes;
        bool released = false;  // given back by release(); loaded again into this slot when drawn
    };
    bool ownsSlot(const Texture* texture) const;
    struct Decoded {
        bool ok = false;
        RgbaImage image;
        std::string error;
    };
    // Ahead of its first draw: uploaded whole (`fill`), or only its storage made.
    struct Ahead {
        RefPtr<Texture> texture;
        bool fill;
        std::unique_ptr<WarmHeap> storagePages;  // its storage's size, freed just before it is made
    };
    // Decoding on a worker, with the size its file's header gives (0 x 0: none).
    struct Decoding {
        std::future<Decoded> decoded;
        int width = 0, height = 0;
    };
    // Storage made ahead, filled with `image` at the texture's first draw or,
    // `fillAhead`, at the next step of the queue.
    struct Unfilled {
        RefPtr<Texture> texture;
        GLuint name;
        RgbaImage image;
        bool fillAhead;
        int rowsFilled = 0;  // from the top, by bands
    };
    // An upload not yet asked about (setChecksUploadsLater).
    struct Unchecked {
        GLuint name;
        int width, height;
    };
    bool isUploaded(const Texture* texture) const;
    std::vector<Unfilled>::iterator unfilledOf(const Texture* texture);
    bool isUnfilled(const Texture* texture);
    bool isQueued(const Texture* texture) const;
    void queueAhead(RefPtr<Texture> texture, bool fill);
    // A block the size of `texture`'s storage, its pages faulted in on a worker; null when its size is not known yet.
    std::unique_ptr<WarmHeap> storagePagesFor(const Texture* texture) const;
    // Frees the block kept for `texture`'s storage, if it is queued with one.
    void handOverStoragePages(const Texture* texture);
    // The decoded pixels of `texture`, from its worker or read here; a failure is logged.
    Decoded takeDecoded(const Texture* texture);
    // Records the GL texture of `texture` (0: could not be loaded) and returns it.
    GLuint keepSlot(const Texture* texture, GLuint name, std::size_t bytes);
    void makeStorage(RefPtr<Texture> texture, bool fillAhead);
    // Fills the rest of `unfilled` and keeps it as uploaded.
    GLuint fill(std::vector<Unfilled>::iterator unfilled);
    // Uploads rows [from, to) of `unfilled`'s image into its storage: its name,
    // or 0 when the GL refused (deleted, logged), as checkUpload says.
    GLuint fillRows(Unfilled& unfilled, int from, int to);
    // Fills at most fillBandBytes_ of what waits, oldest first.
    void fillBand();
    bool readsOnIdleFrames() const { return !decodeOnWorkers_ && readsOnIdleFrames_; }
    // Without workers, reading ahead: reads the file at `path` into fileBytes_
    // or, read already, decodes it into read_ (a frame's work each).
    void readStep(const std::string& path);
    // Reads the next slice of `path` (begun if it was not), SIZE_MAX bytes for all that is left;
    // false when the file is not one read in slices.
    bool readSlice(const std::string& path, std::size_t budget);
    // Whether `path` is read, being read, or waiting for its decode.
    bool isReadAhead(const std::string& path) const;
    // Whether a texture of the file at `path` is uploaded or its storage made.
    bool isLoaded(const std::string& path) const;
    // Reads the oldest texture decodeAhead queued that is there to read; false if there was none.
    bool readOneQueued();
    // Binds `name` for an upload (errors from before it cleared, when checked at once).
    void bindForUpload(GLuint name) const;
    // `name` after an upload of `image` into it, or 0 (deleted, the GL error logged);
    // with checks left for later, `name`, the upload remembered for them.
    GLuint checkUpload(GLuint name, const RgbaImage& image);
    // A new GL texture of the image's size, with its pixels or (null) only its storage; 0 on failure.
    GLuint makeTexture(const RgbaImage& image, bool withPixels);
    std::vector<Slot> slots_;
    std::map<std::string, Decoding> decoding_;        // by texture path
    std::map<std::string, std::string> fileBytes_;    // reading ahead: read, not yet decoded, by path
    std::map<std::string, Decoded> read_;             // reading ahead: decoded, by path
    std::map<std::string, SlicedImageRead> slicing_;  // reading ahead in slices: not done yet, by path
    std::vector<std::string> toRead_;                 // without workers: decodeAhead's paths, oldest first
    // Set when the loader goes; adopted decodes keep the flag they started with.
    std::vector<std::shared_ptr<std::atomic<bool>>> stopFlags_{std::make_shared<std::atomic<bool>>(false)};
    std::vector<Ahead> uploadQueue_;         // uploadAhead and storageAhead, oldest first
    std::vector<Unfilled> unfilled_;         // by storageAhead, until drawn
    std::size_t loadsSinceUploadAhead_ = 0;  // by glTextureFor, since uploadOneAhead
    GLuint white_ = 0;
    bool unstatedIsPremultiplied_ = true;
    bool decodeOnWorkers_ = true;
    bool readsOnIdleFrames_ = false;
    std::size_t fillBandBytes_ = 0;
    std::size_t readSliceBytes_ = 0;
    bool checksUploadsLater_ = false;
    std::vector<Unchecked> unchecked_;
    std::function<bool(const std::string&)> isArriving_;
    bool metArriving_ = false;
};

}  // namespace eng
