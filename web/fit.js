// The page's first script, at the start of its body, before the window's
// markup: the window fitted to the page before it is first laid out
// (unitfundWindowSize, the designed size and the diagram's width, is put
// before this script when the page is assembled).
'use strict';
const unitfundColumnWidth = 700; // narrower than this, a phone held upright

// The designed size where the page is wide and tall enough; else scaled
// down to its width or its height, whichever is shorter, so that nothing a
// walk needs scrolls out of view (a laptop's 657-pixel page); narrower than
// a phone held upright, one column: the diagram, the step buttons under it,
// then the boxes. Either way times the zoom, which the user chose and may
// take beyond the page.
function unitfundFit(zoom, width, height) {
  const size = unitfundWindowSize;
  const column = width < unitfundColumnWidth;
  document.body.classList.toggle('column', column);
  const zoomed = zoom / 100;
  const tall = column ? 1 : height / size.height;
  // Set only when it changes (the style sheet's is 1): a change restyles
  // and lays out the whole page again.
  const root = document.documentElement.style;
  const scale = String(Math.min(1, width / size.width, tall) * zoomed);
  if ((root.getPropertyValue('--f') || '1') !== scale) root.setProperty('--f', scale);
  if (column) root.setProperty('--g', Math.min(1, (width - 16) / size.dw) * zoomed);
}

// The page is still empty: its size costs no layout of the window.
unitfundFit(100, document.documentElement.clientWidth, document.documentElement.clientHeight);
