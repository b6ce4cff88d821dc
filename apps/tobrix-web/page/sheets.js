// The play screen's sheets downloaded as lossless WebP and handed to the game
// as the PNG files it reads. The browser decodes the WebP (no premultiplying,
// no colour conversion: the sheets hold premultiplied pixels as they are),
// WebGL reads the bytes back exactly, their SHA-256 must match the one the
// build took of the PNG's pixels, and they are written out as an uncompressed
// PNG (stored deflate blocks: nothing to gain by compressing in memory).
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

  var crcTable = null;
  function crc32(bytes, start, end) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xffffffff;
    for (var i = start; i < end; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // An 8-bit RGBA PNG of `pixels` (rows top first), its image data in stored deflate blocks.
  function storedPng(width, height, pixels) {
    var row = width * 4 + 1,
      raw = row * height,
      blocks = Math.max(1, Math.ceil(raw / 65535));
    var zlib = 2 + raw + 5 * blocks + 4;
    var png = new Uint8Array(8 + 25 + 12 + zlib + 12);
    var view = new DataView(png.buffer);
    png.set([137, 80, 78, 71, 13, 10, 26, 10], 0);
    var at = 8;
    var chunk = function (type, length, fill) {
      view.setUint32(at, length);
      for (var i = 0; i < 4; ++i) png[at + 4 + i] = type.charCodeAt(i);
      fill(at + 8);
      view.setUint32(at + 8 + length, crc32(png, at + 4, at + 8 + length));
      at += 12 + length;
    };
    chunk('IHDR', 13, function (p) {
      view.setUint32(p, width);
      view.setUint32(p + 4, height);
      png.set([8, 6, 0, 0, 0], p + 8);
    });
    // The rows, each after its filter byte (0, none), copied whole; then their
    // Adler-32, and the stored blocks that carry them.
    var data = new Uint8Array(raw);
    for (var y = 0; y < height; ++y) data.set(pixels.subarray(y * width * 4, (y + 1) * width * 4), y * row + 1);
    var a = 1,
      b = 0;
    for (var i = 0; i < raw;) {
      for (var end = Math.min(raw, i + 5552); i < end; ++i) {
        // zlib's run between reductions
        a += data[i];
        b += a;
      }
      a %= 65521;
      b %= 65521;
    }
    chunk('IDAT', zlib, function (p) {
      png[p] = 0x78;
      png[p + 1] = 0x01;
      var out = p + 2;
      for (var from = 0; from < raw; from += 65535) {
        var size = Math.min(65535, raw - from);
        png[out] = from + size >= raw ? 1 : 0; // the last block
        view.setUint16(out + 1, size, true);
        view.setUint16(out + 3, ~size & 0xffff, true);
        png.set(data.subarray(from, from + size), out + 5);
        out += 5 + size;
      }
      view.setUint32(out, ((b << 16) | a) >>> 0);
    });
    chunk('IEND', 0, function () {});
    return png;
  }

  // The PNG file's bytes of a lossless WebP whose pixels must have the SHA-256 `digest`.
  window.tobrixSheetFromWebp = function (bytes, digest) {
    return decodeExact(bytes).then(function (picture) {
      return crypto.subtle.digest('SHA-256', picture.pixels).then(function (found) {
        if (hex(found) !== digest) throw new Error('the browser decoded other pixels');
        return storedPng(picture.width, picture.height, picture.pixels);
      });
    });
  };
})();
