// The on-screen key bar: the keys the present screen uses, for touch
// screens (shown there from the start) and for anyone who opens it. A key
// goes to the program by the same way as the key typed.
(function (t) {
  const $ = (id) => document.getElementById(id);

  // Always there: leaving, moving, paging, confirming, correcting.
  const always = [
    ['Escape', 'Esc', ''], ['ArrowLeft', '\u2190', 'Left'], ['ArrowUp', '\u2191', 'Up'],
    ['ArrowDown', '\u2193', 'Down'], ['ArrowRight', '\u2192', 'Right'], ['PageUp', 'PgUp', ''],
    ['PageDown', 'PgDn', ''], ['Home', 'Home', 'Home'], ['End', 'End', 'End'],
    ['Enter', 'Enter', 'Enter'], ['Backspace', '\u232b', 'Backspace'], [' ', 'Space', 'Space'],
  ];
  const digits = '0123456789'.split('');
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('');
  const entryMarks = [',', '.', '-', '+'];

  // The letters and digits the screen offers: "ENTER  P, C, A, or H:",
  // "(ENTER Y or N)", "A to ADD", "S for MONTH'S", "1 - Map #1", and digits
  // wherever a number is asked for.
  const offered = (text, caret) => {
    const keys = new Set();
    for (const line of text.split('\n')) {
      if (/ENTER|Y or N/.test(line)) {
        for (const m of line.matchAll(/(?:^|[\s,(])([A-Z0-9])(?=[\s,:;)?]|$)/g)) keys.add(m[1]);
      }
      for (const m of line.matchAll(/(?:^|\s)([A-Z0-9\u2191\u2193])(?: - | to | for )/g)) keys.add(m[1]);
    }
    // TLV35's live map names two of its keys; the rest are in the options.
    if (/M for Map Options/.test(text)) for (const k of '123TACLEM') keys.add(k);
    keys.delete('\u2191');
    keys.delete('\u2193');
    if (caret || /#/.test(text)) for (const d of digits) keys.add(d);
    if (caret) for (const mark of entryMarks) keys.add(mark);
    // Text entries (a place's comment) take any letter.
    const wantsText = caret && /COMMENT:/.test(text);
    return { keys: [...digits, ...entryMarks, ...letters].filter((k) => keys.has(k)), letters: wantsText };
  };

  const press = (key) => {
    if (Module._tellura_press) ccall('tellura_press', null, ['string'], [key]);
  };

  const button = (key, label, name) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.key = key;
    b.textContent = label;
    if (name && name !== label) b.setAttribute('aria-label', name);
    return b;
  };

  let shownKeys = '', lettersOpen = false, lastText = '';
  const fill = (row, keys) => {
    row.textContent = '';
    for (const k of keys) row.appendChild(button(k, k === ' ' ? 'Space' : k, k === ' ' ? 'Space' : ''));
  };
  const refresh = (text) => {
    lastText = text;
    const bar = $('keybar');
    if (!bar || bar.hidden) return;
    const o = offered(text, t.caret);
    const open = lettersOpen || o.letters;
    const rowKeys = o.keys.filter((k) => !open || !letters.includes(k));
    const key = rowKeys.join('') + '|' + open;
    if (key === shownKeys) return;
    shownKeys = key;
    fill($('keys-screen'), rowKeys);
    fill($('keys-letters'), open ? letters : []);
    $('keys-letters').hidden = !open;
    $('keys-abc').setAttribute('aria-pressed', String(open));
  };
  t.watchers.push(refresh);

  t.showKeyBar = (shown) => {
    const bar = $('keybar');
    bar.hidden = !shown;
    $('keys-toggle').setAttribute('aria-pressed', String(shown));
    shownKeys = '';
    refresh(lastText);
    t.layout();
  };

  t.ready(() => {
    const bar = $('keybar');
    if (!bar) return;
    const fixed = $('keys-always');
    // (Debian's Emscripten minifier drops destructuring in for-of.)
    for (const k of always) fixed.appendChild(button(k[0], k[1], k[2]));
    // The keys do not take the focus from the picture, so typing goes on
    // where it was; Enter or Space on a key the keyboard reached press it.
    bar.addEventListener('mousedown', (e) => { if (e.target.closest('button')) e.preventDefault(); });
    bar.addEventListener('click', (e) => {
      const b = e.target.closest('button');
      if (!b) return;
      if (b.id === 'keys-abc') {
        lettersOpen = !lettersOpen;
        shownKeys = '';
        refresh(lastText);
        t.layout();
        return;
      }
      const key = b.dataset.key;
      press(key);
    });
    $('keys-toggle').addEventListener('click', () => t.showKeyBar(bar.hidden));
    let touch = false;
    try { touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches; } catch (e) { touch = false; }
    t.showKeyBar(touch);
  });
})(Module.tellura);
