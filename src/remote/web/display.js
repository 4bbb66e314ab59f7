// The phone's Dance Hall Display: draws each "state" and "tick" from
// /ws/display. Read-only: it never sends anything.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const el = {
    note: $('connection-note'),
    title: $('title'),
    nowHeading: $('now-heading'),
    nowPlaying: $('now-playing'),
    fromHeading: $('from-heading'),
    from: $('from'),
    duration: $('duration'),
    clock: $('clock'),
    progress: $('progress'),
    previous: $('previous'),
    upNext: $('up-next'),
    key: $('key'),
  };
  const ROW_COLOR = '#FFFFFF';
  const MARKER_COLOR = '#00FFFF';
  let showClock = true;

  function setProgress(value) {
    const p = Number(value);
    const fraction = Number.isFinite(p) ? Math.min(1, Math.max(0, p)) : 0;
    el.progress.style.width = (fraction * 100).toFixed(2) + '%';
  }

  function setClock(text) {
    Kestra.setText(el.clock, text);
    el.clock.hidden = !showClock || !text;
  }

  function setDuration(text) {
    Kestra.setText(el.duration, text);
    el.duration.hidden = !text;
  }

  function makeRow(row) {
    const li = document.createElement('li');
    const marker = typeof row.marker === 'string' ? row.marker : '';
    const color = Kestra.safeColor(row.color, marker ? MARKER_COLOR : ROW_COLOR);
    if (marker) li.dataset.marker = marker;
    if (row.overlay || marker) li.classList.add('overlay');
    li.style.color = color;
    const text = document.createElement('span');
    text.className = 'row-text';
    text.textContent = row.text == null ? '' : String(row.text);
    li.appendChild(text);
    if (row.column) {
      const column = document.createElement('span');
      column.className = 'row-column';
      column.textContent = String(row.column);
      li.appendChild(column);
    }
    return li;
  }

  function fillRows(list, rows, max) {
    list.replaceChildren(...Kestra.asArray(rows).slice(0, max)
      .filter((row) => row && typeof row === 'object')
      .map(makeRow));
  }

  function fillKey(entries) {
    el.key.replaceChildren(...Kestra.asArray(entries)
      .filter((entry) => entry && typeof entry === 'object')
      .map((entry) => {
        const li = document.createElement('li');
        li.textContent = entry.caption == null ? '' : String(entry.caption);
        li.style.backgroundColor = Kestra.safeColor(entry.color, '#FFFFFF');
        li.style.color = entry.darkText === false ? '#FFFFFF' : '#000000';
        return li;
      }));
    el.key.hidden = el.key.childElementCount === 0;
  }

  function fitNowPlaying() {
    Kestra.fitText(el.nowPlaying, 2);
  }

  function applyState(s) {
    const title = s.title == null ? '' : String(s.title);
    Kestra.setText(el.title, title);
    document.title = title || 'Kestra Player - Dance Hall Display';
    Kestra.setText(el.nowHeading, s.heading);
    Kestra.setText(el.nowPlaying, s.bigText);
    document.body.classList.toggle('showing-message', !!s.message);
    Kestra.setText(el.fromHeading, s.fromHeading);
    Kestra.setText(el.from, s.fromText);
    setDuration(s.duration);
    showClock = s.showClock !== false;
    setClock(s.clock);
    setProgress(s.progress);
    fillRows(el.previous, s.previous, 5);
    fillRows(el.upNext, s.upNext, 6);
    fillKey(s.showLegend === false ? [] : s.key);
    fitNowPlaying();
  }

  function applyTick(t) {
    if ('progress' in t) setProgress(t.progress);
    if ('clock' in t) setClock(t.clock);
  }

  function showNote(text) {
    Kestra.setText(el.note, text);
    el.note.hidden = !text;
  }

  document.addEventListener('DOMContentLoaded', () => {
    showNote('Connecting\u2026');
    el.key.hidden = true;
    Kestra.connect('/ws/display', {
      open() {
        showNote('');
      },
      message(msg, conn) {
        conn.resetBackoff();
        if (msg.type === 'state') applyState(msg);
        else if (msg.type === 'tick') applyTick(msg);
      },
      close() {
        showNote('Reconnecting\u2026');
      },
    });
    let pending = 0;
    window.addEventListener('resize', () => {
      cancelAnimationFrame(pending);
      pending = requestAnimationFrame(fitNowPlaying);
    });
  });
})();
