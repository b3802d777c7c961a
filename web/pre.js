// The page's side of the web edition: the canvas, the page's input for the
// machine, drive C: kept in the browser's storage, and a script's result for
// scripts/web-shot. Runs before the program starts (--pre-js).
var Module = typeof Module !== 'undefined' ? Module : {};
(function() {
  var parameters = {};
  new URLSearchParams(location.search).forEach(function(v, k) { parameters[k] = v; });
  Module.karvelParameters = parameters;
  var scale = Math.max(1, Math.min(8, parseInt(parameters.scale || '1', 10) || 1));

  // Standard output and error go to the machine's console byte by byte.
  Module.preRun = (Module.preRun || []).concat([function() {
    var line = [];
    var out = function(c) {
      if (c === null || Module._karvel_web_output(c))
        return;
      if (c !== 10) {
        line.push(c);
        return;
      }
      var text = String.fromCharCode.apply(null, line);
      line = [];
      Module.karvelLog(text);
    };
    FS.init(null, out, out);
  }]);

  var canvas = null, context = null, image = null;
  function Canvas() {
    if (!canvas) {
      canvas = document.getElementById('screen');
      context = canvas.getContext('2d');
    }
    return canvas;
  }

  // A rectangle of the frame's 0xAARRGGBB pixels, as the canvas wants them
  // (R, G, B, A); a new size redraws the whole canvas.
  Module.karvelPutFrame = function(bytes, width, height, graphics, x, y, w, h) {
    var c = Canvas();
    if (c.width !== width || c.height !== height || !image) {
      c.width = width;
      c.height = height;
      image = context.createImageData(width, height);
      // A 350-line screen keeps the 4:3 proportions a monitor gave it.
      c.style.width = (width * scale) + 'px';
      c.style.height = ((height === 350 ? 480 : height) * scale) + 'px';
      x = 0, y = 0, w = width, h = height;
    }
    var d = image.data;
    for (var row = y; row < y + h; ++row)
      for (var i = (row * width + x) * 4, end = i + w * 4; i < end; i += 4) {
        d[i] = bytes[i + 2];
        d[i + 1] = bytes[i + 1];
        d[i + 2] = bytes[i];
        d[i + 3] = 255;
      }
    context.putImageData(image, 0, 0, x, y, w, h);
    if (graphics && Module.karvelFirstPictureMs === undefined) {
      Module.karvelFirstPictureMs = performance.now();
      document.documentElement.dataset.firstPictureMs = Module.karvelFirstPictureMs.toFixed(1);
      Report('first-picture', Module.karvelFirstPictureMs.toFixed(1));
    }
  };

  // Reports for the driver of the page (scripts/web-shot, the benchmark),
  // when the page was opened with ?report=1 from scripts/serve-web.
  function Report(name, text) {
    if (parameters.report)
      fetch('/report/' + name, {method: 'POST', body: text});
  }
  Module.karvelReport = Report;

  // A script has ended: its status and the last screen as a PNG, for the
  // driver that reads the page (scripts/web-shot).
  Module.karvelScriptEnded = function(status, path) {
    var bytes = FS.readFile(path);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    var result = document.getElementById('result');
    result.textContent = btoa(text);
    result.dataset.status = String(status);
    document.title = 'karvel: script ended ' + status;
    var png = result.textContent;
    Module.karvelWhenStored(function() {
      Report('result', JSON.stringify({status: status, png: png,
                                       log: document.getElementById('log').textContent}));
    });
  };

  // Every completed write below drive C: is written to the browser's
  // storage: a file closed, renamed or removed.
  // One write to storage at a time; writes asked for meanwhile make one more.
  var storing = false, storeAgain = false, stored = [];
  function Store() {
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    FS.syncfs(false, function(error) {
      storing = false;
      if (error)
        Module.karvelLog('karvel: drive C: could not be written to storage: ' + error);
      if (storeAgain) {
        storeAgain = false;
        Store();
        return;
      }
      var done = stored;
      stored = [];
      done.forEach(function(f) { f(); });
    });
  }
  // Calls `then` once what was written is in storage.
  Module.karvelWhenStored = function(then) {
    if (storing || storeAgain) stored.push(then); else then();
  };

  Module.karvelWatchWrites = function(root) {
    var pending = false;
    var sync = function(path) {
      if (typeof path !== 'string' || path.indexOf(root) !== 0 || pending)
        return;
      if (path.length > root.length && path[root.length] !== '/')
        return;
      pending = true;
      storeAgain = storeAgain || storing;
      setTimeout(function() {
        pending = false;
        Store();
      }, 0);
    };
    // A file closed, renamed or removed, a folder made or removed.
    var watch = function(name, pathOf) {
      var original = FS[name];
      FS[name] = function() {
        var path = pathOf.apply(null, arguments);
        var result = original.apply(FS, arguments);
        sync(path);
        return result;
      };
    };
    watch('close', function(stream) { return stream && stream.path; });
    watch('rename', function(from, to) { return to; });
    watch('unlink', function(path) { return path; });
    watch('rmdir', function(path) { return path; });
    watch('mkdir', function(path) { return path; });
  };

  Module.karvelEnded = function() {
    document.title = 'Karvel: the session has ended';
  };

  // ---- Input ----
  var named = {
    Enter: 'ENTER', Escape: 'ESC', Backspace: 'BACKSPACE', Tab: 'TAB', ArrowUp: 'UP',
    ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT', Home: 'HOME', End: 'END',
    PageUp: 'PGUP', PageDown: 'PGDN', Insert: 'INS', Delete: 'DEL'
  };
  for (var f = 1; f <= 12; ++f)
    named['F' + f] = 'F' + f;
  function Flags(e) {
    var flags = 0;
    if (e.getModifierState('Shift'))
      flags |= e.location === 2 ? 1 : 2;
    if (e.ctrlKey) flags |= 4;
    if (e.altKey) flags |= 8;
    if (e.getModifierState('ScrollLock')) flags |= 16;
    if (e.getModifierState('NumLock')) flags |= 32;
    if (e.getModifierState('CapsLock')) flags |= 64;
    return flags;
  }
  // Code page 437 for what a key types: ASCII, and the few others the
  // keyboard gives (the rest of the code page has no key).
  var cp437 = {'ä': 132, 'ö': 148, 'ü': 129, 'Ä': 142, 'Ö': 153, 'Ü': 154, 'é': 130, 'ß': 225,
               '£': 156, '§': 21, '°': 248, 'ç': 135, 'à': 133, 'è': 138, 'ñ': 164};
  function CharCode(key) {
    if (key.length !== 1)
      return 0;
    var c = key.charCodeAt(0);
    return c >= 32 && c < 127 ? c : (cp437[key] || 0);
  }
  function Ready() { return Module.calledRun && Module._karvel_web_key; }
  var captured = false;
  function OnKey(e) {
    if (!Ready())
      return;
    var flags = Flags(e);
    Module._karvel_web_shift(flags);
    if (e.type !== 'keydown')
      return;
    // Ctrl+Alt captures the pointer or lets it go, as in the window.
    if ((e.key === 'Control' && e.altKey) || (e.key === 'Alt' && e.ctrlKey)) {
      if (captured) document.exitPointerLock(); else Canvas().requestPointerLock();
      e.preventDefault();
      return;
    }
    if (e.key === 'Enter' && e.altKey) {
      if (document.fullscreenElement) document.exitFullscreen(); else Canvas().requestFullscreen();
      e.preventDefault();
      return;
    }
    if (e.key === 'F5' && e.ctrlKey) {
      Module.karvelSaveScreenshot();
      e.preventDefault();
      return;
    }
    var name = named[e.key];
    var ch = name ? 0 : CharCode(e.key);
    if (!name && !ch)
      return;
    e.preventDefault();
    // Straight calls, not ccall: while the machine sleeps, ccall would take
    // the call for the start of an asynchronous one.
    var text = name || '', size = lengthBytesUTF8(text) + 1, at = _malloc(size);
    stringToUTF8(text, at, size);
    Module._karvel_web_key(at, ch, flags);
    _free(at);
  }
  function Buttons(e) {
    // The page's bits: 1 left, 2 right, 4 middle, as the mouse driver's.
    return e.buttons & 7;
  }
  function OnPointer(e) {
    if (!Ready())
      return;
    var c = Canvas();
    if (captured) {
      if (e.type === 'mousemove')
        Module._karvel_web_motion(e.movementX * 2, e.movementY * 2);
    } else {
      var r = c.getBoundingClientRect();
      var fx = Math.max(0, Math.min(65535, Math.floor((e.clientX - r.left) * 65536 / r.width)));
      var fy = Math.max(0, Math.min(65535, Math.floor((e.clientY - r.top) * 65536 / r.height)));
      Module._karvel_web_pointer(fx, fy);
    }
    if (e.type !== 'mousemove')
      Module._karvel_web_buttons(Buttons(e));
    e.preventDefault();
  }
  Module.karvelSaveScreenshot = function() {
    var path = UTF8ToString(Module._karvel_web_screenshot());
    if (!path)
      return;
    var blob = new Blob([FS.readFile(path)], {type: 'image/png'});
    var a = document.createElement('a');
    var now = new Date();
    a.download = 'karvel-' + now.toISOString().replace(/[-:]/g, '').slice(0, 15) + '.png';
    a.href = URL.createObjectURL(blob);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 1000);
  };
  // What goes wrong in the page is kept in its log too.
  Module.karvelLog = function(text) {
    console.log(text);
    var log = document.getElementById('log');
    if (log) {
      log.textContent += text + '\n';
      Report('log', log.textContent);
    }
  };
  window.addEventListener('error', function(e) { Module.karvelLog('karvel: ' + e.message); });
  window.addEventListener('unhandledrejection', function(e) {
    Module.karvelLog('karvel: ' + e.reason);
  });
  window.addEventListener('DOMContentLoaded', function() {
    var c = Canvas();
    window.addEventListener('keydown', OnKey);
    window.addEventListener('keyup', OnKey);
    ['mousemove', 'mousedown', 'mouseup'].forEach(function(t) { c.addEventListener(t, OnPointer); });
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    document.addEventListener('pointerlockchange', function() {
      captured = document.pointerLockElement === c;
    });
    window.addEventListener('beforeunload', function() {
      if (Ready()) Module._karvel_web_close();
    });
  });
})();
