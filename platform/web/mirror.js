// The present screen as text for screen readers: a live region holding the
// program's own screen text, rewritten when the screen changes. The live
// map is said in words (date, times, Sun, Moon); its ticking clock is read
// only on request, not every second.
(function (t) {
  const $ = (id) => document.getElementById(id);
  const rows = (text) => text.split('\n').map((row) => row.replace(/\s+$/, '')).filter((row) => row !== '');

  // TLV35's map shows its panel in text cells; TLC35's draws everything,
  // leaving the cells empty. The options panel is read as it stands.
  const onLiveMap = (text) =>
    (t.graphics === 1 && text.includes('ESC for Main Menu') && !text.includes('MAP OPTION KEYS')) ||
    (t.graphics === 2 && t.program === 'TLC35' && text.trim() === '');

  let said = null, mapSeen = null;
  const look = (text, asked) => {
    let lines, same;
    if (onLiveMap(text) && Module._tellura_map_summary) {
      // The words are made again only when more than the clock and the
      // pointer's readout has changed on the screen, or when asked.
      const seen = t.graphics + text.replace(/\d\d:\d\d:\d\d|Lat:.*|Lon:.*/g, '');
      if (seen === mapSeen && !asked) return;
      mapSeen = seen;
      lines = UTF8ToString(Module._tellura_map_summary(t.graphics)).split('\n');
      // Line 2 is the clock.
      same = 'map\n' + lines.filter((_, i) => i !== 1).join('\n');
    } else {
      mapSeen = null;
      lines = rows(text);
      same = lines.join('\n');
    }
    if (same === said && !asked) return;
    said = same;
    const box = $('mirror');
    if (box) box.textContent = lines.join('\n');
  };
  t.watchers.push((text) => look(text, false));
  t.readAgain = () => look(t.screenText(), true);
  t.mirrorText = () => ($('mirror') ? $('mirror').textContent : '');

  t.ready(() => {
    const again = $('read-again');
    if (again) again.addEventListener('click', () => t.readAgain());
  });
})(Module.tellura);
