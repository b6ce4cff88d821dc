// The play screen's sheets downloaded as lossless WebP and handed to the game
// as picture files it reads. The browser decodes the WebP (no premultiplying,
// no colour conversion: the sheets hold premultiplied pixels as they are),
// WebGL reads the bytes back exactly, their SHA-256 must match the one the
// build took of the PNG's pixels, and they are written out as raw RGBA, under
// the PNG's name (the game tells the two apart by their first bytes).
// Any failure rejects, and the page fetches the PNG itself instead.
(function () {
  'use strict';

  function decodeExact(bytes) {
    if (!window.createImageBitmap || !window.WebGLRenderingContext)
      return Promise.reject(new Error('no image decoder'));
    return createImageBitmap(new Blob([bytes], { type: 'image/webp' }), {
      premultiplyAlpha: 'none',
      colorSpaceConversion: 'none',
    }).then(function (bitmap) {
      var canvas = document.createElement('canvas');
      var gl = canvas.getContext('webgl', { premultipliedAlpha: false, antialias: false, depth: false });
      if (!gl) throw new Error('no WebGL to read the picture back');
      try {
        var texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        var framebuffer = gl.createFramebuffer();
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE)
          throw new Error('cannot read the picture back');
        var pixels = new Uint8Array(bitmap.width * bitmap.height * 4);
        gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        return { width: bitmap.width, height: bitmap.height, pixels: pixels };
      } finally {
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext(); // the context's memory goes now, not at the next collection
        if (bitmap.close) bitmap.close();
      }
    });
  }

  function hex(buffer) {
    return Array.from(new Uint8Array(buffer), function (b) {
      return b.toString(16).padStart(2, '0');
    }).join('');
  }

  // A raw RGBA file of `pixels` (rows top first), which the game's texture
  // loader copies where a PNG, even a stored one, costs it a decode on the
  // main thread (tens of milliseconds for a play sheet): a 20-byte header
  // (engine/render/ImageFile.h) before the pixels. Its alpha is unstated, as
  // a PNG without an "alpha" chunk: the loader takes the sheets' pixels as
  // the premultiplied ones they are.
  function rawRgba(width, height, pixels) {
    var file = new Uint8Array(20 + pixels.length);
    var view = new DataView(file.buffer);
    file.set([0x89, 0x52, 0x47, 0x42, 0x41, 0x0d, 0x0a, 0x1a], 0); // \x89 RGBA \r \n \x1a
    view.setUint32(8, width);
    view.setUint32(12, height);
    file.set(pixels, 20);
    return file;
  }

  // The picture file's bytes (raw RGBA) of a lossless WebP whose pixels must have the SHA-256 `digest`.
  window.tobrixSheetFromWebp = function (bytes, digest) {
    return decodeExact(bytes).then(function (picture) {
      return crypto.subtle.digest('SHA-256', picture.pixels).then(function (found) {
        if (hex(found) !== digest) throw new Error('the browser decoded other pixels');
        return rawRgba(picture.width, picture.height, picture.pixels);
      });
    });
  };
})();
