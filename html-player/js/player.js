// The demo player: shows the exported pages (js/data.js sets window.VANT_DATA) in their
// device frame, follows their link areas with the link's transition, shows remarks and
// comment components, and offers the page tree, home, back, forward, replay and zoom. On
// a narrow or touch screen (a phone) the page fills the screen's width without the frame
// (held sideways, the screen's height), the panel starts closed behind a small button and
// closes again once a command or a page is chosen, and a tap shows a remark.
// Project text reaches the page only through textContent, styles only through
// element.style; nothing is loaded from outside the package.
'use strict';

(() => {
  const data = window.VANT_DATA && typeof window.VANT_DATA === 'object' ? window.VANT_DATA : {};
  const meta = data.meta || {};
  const config = data.config || {};

  const TEXTS = {
    zh: {
      loading: '正在加载...',
      madeWith: '由 Vantplex 制作',
      pages: '页面',
      home: '首页',
      back: '后退',
      forward: '前进',
      replay: '重新播放',
      zoom: '缩放',
      normal: '原始大小',
      fit: '适应窗口',
      middle: '75%',
      small: '50%',
      showPanel: '显示面板',
      hidePanel: '隐藏面板',
    },
    en: {
      loading: 'Loading...',
      madeWith: 'Made with Vantplex',
      pages: 'Pages',
      home: 'Home',
      back: 'Back',
      forward: 'Forward',
      replay: 'Replay',
      zoom: 'Zoom',
      normal: 'Actual size',
      fit: 'Fit to window',
      middle: '75%',
      small: '50%',
      showPanel: 'Show panel',
      hidePanel: 'Hide panel',
    },
  };
  const english = typeof window.LANG === 'string' && window.LANG.toLowerCase().startsWith('en');
  const T = english ? TEXTS.en : TEXTS.zh;

  // Link transitions by name and by their number in the project file.
  const EFFECT_NAMES = ['none', 'pushLeft', 'pushRight', 'pushUp', 'pushDown', 'slideLeft', 'slideRight',
    'slideUp', 'slideDown', 'fade', 'iris'];
  // The device frames: bezel widths (portrait: side, top, bottom) and where the keys sit.
  const FRAMES = {
    IOS: { side: 22, top: 92, bottom: 92 },
    Android: { side: 14, top: 58, bottom: 58 },
  };
  const ZOOMS = { normal: 1, middle: 0.75, small: 0.5 };
  const STAGE_MARGIN = 20;
  // A phone's screen: narrow, or touched rather than pointed at with a mouse.
  const COMPACT_QUERY = '(max-width: 599.98px), (pointer: coarse)';
  // A phone held sideways: touched, and wider than high.
  const SIDEWAYS_QUERY = '(pointer: coarse) and (orientation: landscape)';

  const byId = (id) => document.getElementById(id);
  const make = (tag, className) => {
    const element = document.createElement(tag);
    if (className)
      element.className = className;
    return element;
  };
  // "a,b,c,d" into numbers; missing or invalid ones are 0.
  const numbers = (text, count) => {
    const parts = String(text === undefined || text === null ? '' : text).split(',');
    const result = [];
    for (let i = 0; i < count; ++i) {
      const value = Number(parts[i]);
      result.push(Number.isFinite(value) ? value : 0);
    }
    return result;
  };
  const setBox = (element, x, y, w, h) => {
    element.style.left = `${x}px`;
    element.style.top = `${y}px`;
    element.style.width = `${Math.max(0, w)}px`;
    element.style.height = `${Math.max(0, h)}px`;
  };
  const setState = (state) => {
    document.body.dataset.state = state;
  };

  const platform = String(meta.platform || '');
  const isDevice = platform === 'phone' || platform === 'tablet';
  const [portraitW, portraitH] = numbers(meta.size, 2);
  const frameGeometry = isDevice && config.shellDrawMode !== 'none' ? FRAMES[config.shellOS] || FRAMES.IOS : null;

  // The pages in tree order, and by ID.
  const pages = [];
  const pageById = new Map();
  const collect = (items) => {
    if (!Array.isArray(items))
      return;
    for (const item of items) {
      if (!item || typeof item !== 'object')
        continue;
      if (item.isDir === true) {
        collect(item.pages);
      } else if (typeof item.id === 'string') {
        pages.push(item);
        pageById.set(item.id, item);
      }
    }
  };
  collect(data.pages);

  let current = null; // the page shown
  let currentView = null; // its view (below)
  // The page the latest request shows (the page shown, or the one still loading): the
  // history counts from it, so that quick requests before an image has loaded count once.
  let target = null;
  // The page shown before the latest page change: what replay shows again, as in the
  // program's own preview (nothing before the first change).
  let lastOpen = null;
  let backList = [];
  let forwardList = [];
  let running = []; // the animations of a running transition
  let zoomMode = ['normal', 'fit', 'middle', 'small'].includes(config.zoomMode) ? config.zoomMode : 'normal';
  let screenW = portraitW;
  let screenH = portraitH;
  let navigation = 0; // counts requests, so that only the last one is shown
  const compactMedia = window.matchMedia(COMPACT_QUERY);
  let compact = compactMedia.matches;
  const sidewaysMedia = window.matchMedia(SIDEWAYS_QUERY);

  const bubble = byId('vp-bubble');
  const showBubble = (text, clientX, clientY) => {
    bubble.textContent = text;
    bubble.hidden = false;
    const width = bubble.offsetWidth;
    const height = bubble.offsetHeight;
    let x = clientX + 12;
    let y = clientY + 16;
    if (x + width > window.innerWidth - 4)
      x = Math.max(4, window.innerWidth - 4 - width);
    if (y + height > window.innerHeight - 4)
      y = Math.max(4, clientY - 8 - height);
    bubble.style.left = `${x}px`;
    bubble.style.top = `${y}px`;
  };
  const hideBubble = () => {
    bubble.hidden = true;
  };

  // Opens an outside address in a new tab, only for http, https and mailto. An address
  // without a scheme ("www.example.com/a", "example.com:8080") is a web address, as in the
  // program's own preview.
  const openExternal = (href) => {
    let text;
    try {
      text = decodeURIComponent(href).trim();
    } catch (error) {
      return;
    }
    const scheme = /^([A-Za-z][A-Za-z0-9+.-]*):/.exec(text);
    if (!scheme || (scheme[1].includes('.') && !text.includes('://')))
      text = `http://${text}`;
    let url;
    try {
      url = new URL(text);
    } catch (error) {
      return;
    }
    const web = url.protocol === 'http:' || url.protocol === 'https:';
    if (!(web && url.hostname !== '') && !(url.protocol === 'mailto:' && url.pathname !== ''))
      return;
    const anchor = document.createElement('a');
    anchor.href = url.href;
    anchor.target = '_blank';
    anchor.rel = 'noopener noreferrer';
    anchor.click();
  };

  const follow = (link) => {
    const href = typeof link.href === 'string' ? link.href : '';
    if (href === 'command:back')
      goBack(link);
    else if (pageById.has(href))
      navigate(pageById.get(href), link);
    else if (href)
      openExternal(href);
  };

  // Link areas and remark areas of a page or a comment component, in a layer whose
  // top-left corner is (originX, originY) in page units.
  const addAreas = (layer, item, scale, originX, originY, remarks) => {
    for (const link of Array.isArray(item.linkData) ? item.linkData : []) {
      if (!link || typeof link !== 'object')
        continue;
      const [x, y, w, h] = numbers(link.coords, 4).map((value) => value / scale);
      const spot = make('div', 'vp-hotspot');
      spot.dataset.href = typeof link.href === 'string' ? link.href : '';
      setBox(spot, x - originX, y - originY, w, h);
      spot.addEventListener('click', (event) => {
        event.preventDefault();
        event.stopPropagation();
        follow(link);
      });
      layer.append(spot);
    }
    for (const remark of Array.isArray(item.commentData) ? item.commentData : []) {
      if (!remark || typeof remark !== 'object' || typeof remark.comment !== 'string')
        continue;
      const [x, y, w, h] = numbers(remark.coords, 4).map((value) => value / scale);
      remarks.push({ element: layer, x: x - originX, y: y - originY, w, h, text: remark.comment });
    }
  };

  // Remarks on hover: the layers report the pointer, the topmost area holding it wins. A
  // comment component lies inside the page's layer: the move that showed its remark goes
  // on to the page, which leaves the bubble alone.
  let remarkShownBy = null;
  // Whether the last press came from a finger (a tap shows a remark, as a hover does).
  let touched = false;
  const watchRemarks = (layer, remarks) => {
    if (config.showRemarkWhenHovered === false)
      return;
    const remarkAt = (event) => {
      const box = layer.getBoundingClientRect();
      const zoom = layer.offsetWidth > 0 ? box.width / layer.offsetWidth : 1;
      const x = (event.clientX - box.left) / zoom;
      const y = (event.clientY - box.top) / zoom;
      let found = null;
      for (const remark of remarks)
        if (remark.element === layer && x >= remark.x && y >= remark.y && x < remark.x + remark.w &&
            y < remark.y + remark.h)
          found = remark;
      return found;
    };
    const hover = (event) => {
      if (event === remarkShownBy)
        return;
      const found = remarkAt(event);
      if (found) {
        remarkShownBy = event;
        showBubble(found.text, event.clientX, event.clientY);
      } else
        hideBubble();
    };
    layer.addEventListener('mousemove', hover);
    layer.addEventListener('mouseleave', hideBubble);
    // A tap: the remark under the finger, until the next tap elsewhere.
    layer.addEventListener('click', (event) => {
      if (compact || touched)
        hover(event);
    });
  };

  // A comment component's image with its own link and remark areas.
  const commentComponent = (entry, scale, remarks) => {
    const [x, y, w, h] = numbers(entry.coords, 4).map((value) => value / scale);
    const box = make('div', 'vp-comment');
    setBox(box, x, y, w, h);
    const image = make('img');
    image.alt = '';
    image.draggable = false;
    if (typeof entry.URL === 'string')
      image.src = entry.URL;
    box.append(image);
    const ownRemarks = [];
    addAreas(box, entry, scale, x, y, ownRemarks);
    watchRemarks(box, ownRemarks);
    remarks.push(...ownRemarks);
    return box;
  };

  // Builds the view of a page once its image has loaded: the root fills the screen; the
  // image scrolls inside it, with the bands above "top" and below "bottom" of the clip
  // area kept in place.
  const buildView = (page) => new Promise((resolve) => {
    const image = make('img', 'vp-page-image');
    image.alt = '';
    image.draggable = false;
    image.dataset.pageId = page.id;
    const done = () => resolve(assemble(page, image));
    image.addEventListener('load', done, { once: true });
    image.addEventListener('error', done, { once: true });
    image.src = typeof page.URL === 'string' ? page.URL : '';
  });

  const pageScale = (page) => {
    const scale = Number(page.scale);
    return Number.isFinite(scale) && scale > 0 ? scale : 1;
  };

  const assemble = (page, image) => {
    const scale = pageScale(page);
    const naturalW = image.naturalWidth / scale;
    const naturalH = image.naturalHeight / scale;
    const horizontal = page.orientation === 'horizontal';
    let viewW = naturalW;
    let viewH = naturalH;
    if (isDevice) {
      viewW = horizontal ? portraitH : portraitW;
      viewH = horizontal ? portraitW : portraitH;
    }
    image.style.width = `${naturalW}px`;
    image.style.height = `${naturalH}px`;

    const root = make('div', 'vp-page-root');
    setBox(root, 0, 0, viewW, viewH);
    if (typeof page.background === 'string' && /^#[0-9a-fA-F]{6}$/.test(page.background))
      root.style.backgroundColor = page.background;
    const scroller = make('div', 'vp-scroll');
    const content = make('div', 'vp-content');
    content.style.width = `${naturalW}px`;
    content.style.height = `${naturalH}px`;
    content.append(image);
    scroller.append(content);
    root.append(scroller);

    const remarks = [];
    const [, clipTop, , clipBottom] = numbers(page.bitmapClipAreaRect, 4).map((value) => value / scale);
    const fixedBands = isDevice && naturalH > viewH && clipBottom > clipTop &&
      (clipTop > 0 || clipBottom < naturalH);
    // A fixed band shows the same image, clipped, over the scrolling one.
    const band = (top, height, atBottom) => {
      const layer = make('div', 'vp-band');
      setBox(layer, 0, atBottom ? viewH - height : 0, naturalW, height);
      layer.style.backgroundImage = `url("${image.src.replace(/["\\\n\r]/g, '')}")`;
      layer.style.backgroundSize = `${naturalW}px ${naturalH}px`;
      layer.style.backgroundPosition = `0 ${-top}px`;
      root.append(layer);
      return layer;
    };
    let header = null;
    let footer = null;
    if (fixedBands) {
      if (clipTop > 0)
        header = band(0, clipTop, false);
      if (clipBottom < naturalH)
        footer = band(clipBottom, naturalH - clipBottom, true);
    }
    // Areas lying wholly in a fixed band go into it.
    const areaLayer = (y, h) => {
      if (header && y + h <= clipTop)
        return { layer: header, dy: 0 };
      if (footer && y >= clipBottom)
        return { layer: footer, dy: clipBottom };
      return { layer: content, dy: 0 };
    };
    const pageRemarks = [];
    const staging = make('div');
    addAreas(staging, page, scale, 0, 0, pageRemarks);
    for (const spot of Array.from(staging.children)) {
      const y = parseFloat(spot.style.top);
      const h = parseFloat(spot.style.height);
      const target = areaLayer(y, h);
      spot.style.top = `${y - target.dy}px`;
      target.layer.append(spot);
    }
    for (const remark of pageRemarks) {
      const target = areaLayer(remark.y, remark.h);
      remark.element = target.layer;
      remark.y -= target.dy;
      remarks.push(remark);
    }
    for (const layer of [content, header, footer])
      if (layer)
        watchRemarks(layer, remarks);

    const outer = [];
    if (config.showCommentComs !== false) {
      for (const entry of Array.isArray(page.outerComponents) ? page.outerComponents : []) {
        if (!entry || typeof entry !== 'object')
          continue;
        const over = entry.overBoundsComment === true;
        if (over && config.showOverBoundCommentComs === false)
          continue;
        const element = commentComponent(entry, scale, remarks);
        if (over)
          outer.push(element);
        else
          content.append(element);
      }
    }
    return { page, root, scroller, image, outer, width: viewW, height: viewH };
  };

  // The device, the screen and the zoom for a view's size.
  const layoutDevice = (view) => {
    const device = byId('vp-device');
    const horizontal = view.page.orientation === 'horizontal';
    screenW = view.width;
    screenH = view.height;
    const screen = byId('vp-screen');
    let left = 0;
    let top = 0;
    let right = 0;
    let bottom = 0;
    device.className = '';
    const frame = compact ? null : frameGeometry;
    if (frame) {
      const os = config.shellOS === 'Android' ? 'android' : 'ios';
      const mode = config.shellDrawMode === 'wireframe' ? 'wireframe' : 'normal';
      device.classList.add('vp-framed', `vp-${os}`, `vp-${mode}`, horizontal ? 'vp-landscape' : 'vp-portrait');
      device.style.borderImageSource = `url("frames/${os}-${mode}.svg")`;
      if (horizontal) {
        left = frame.top;
        right = frame.bottom;
        top = bottom = frame.side;
      } else {
        top = frame.top;
        bottom = frame.bottom;
        left = right = frame.side;
      }
    } else {
      device.style.borderImageSource = 'none';
      device.classList.add(isDevice ? 'vp-bare' : 'vp-window');
    }
    device.style.borderWidth = `${top}px ${right}px ${bottom}px ${left}px`;
    screen.style.width = `${screenW}px`;
    screen.style.height = `${screenH}px`;
    const deviceW = screenW + left + right;
    const deviceH = screenH + top + bottom;
    device.style.width = `${deviceW}px`;
    device.style.height = `${deviceH}px`;

    // The keys and the speaker, centred in their bezels.
    const place = (selector, w, h, cx, cy) => {
      const element = device.querySelector(selector);
      setBox(element, cx - w / 2 - left, cy - h / 2 - top, w, h);
    };
    if (frame) {
      const along = (size, at) => (horizontal ? [size[1], size[0], at[1], at[0]] : [size[0], size[1], at[0], at[1]]);
      const centreX = horizontal ? deviceH / 2 : deviceW / 2;
      const topMiddle = (horizontal ? left : top) / 2;
      const bottomMiddle = (horizontal ? deviceW - right / 2 : deviceH - bottom / 2);
      const spot = (selector, w, h, x, y) => {
        const [bw, bh, bx, by] = along([w, h], [x, y]);
        place(selector, bw, bh, bx, by);
      };
      spot('.vp-speaker', 56, 6, centreX, topMiddle);
      spot('.vp-camera', 10, 10, centreX - 48, topMiddle);
      spot('.vp-home-key', 48, 48, centreX, bottomMiddle);
      spot('.vp-nav-keys', 150, 16, centreX, bottomMiddle);
    }
    const outerLayer = byId('vp-outer');
    outerLayer.style.left = '0px';
    outerLayer.style.top = '0px';
    applyZoom();
  };

  // A phone held sideways: the whole screen of the page is shown, the page scrolling sideways
  // where it is wider than the phone.
  const sideways = () => compact && sidewaysMedia.matches;

  // "fit": the device within the window's height; on a phone the page across the screen's
  // width, held sideways the page's screen within its height.
  const zoomFactor = () => {
    if (zoomMode === 'fit') {
      const device = byId('vp-device');
      if (sideways()) {
        const height = parseFloat(device.style.height) || 1;
        return Math.max(0.05, window.innerHeight / height);
      }
      if (compact) {
        const width = parseFloat(device.style.width) || 1;
        return Math.max(0.05, byId('vp-stage').clientWidth / width);
      }
      const height = parseFloat(device.style.height) || 1;
      return Math.max(0.05, (window.innerHeight - 2 * STAGE_MARGIN) / height);
    }
    return ZOOMS[zoomMode] || 1;
  };

  const applyZoom = () => {
    document.body.classList.toggle('vp-sideways', sideways());
    const device = byId('vp-device');
    const box = byId('vp-zoom-box');
    const zoom = zoomFactor();
    const w = parseFloat(device.style.width) || 0;
    const h = parseFloat(device.style.height) || 0;
    device.style.transform = `scale(${zoom})`;
    box.style.width = `${w * zoom}px`;
    box.style.height = `${h * zoom}px`;
    // Centred on whole pixels, so that the pages are drawn sharp; a phone's screen has no
    // margin to spare.
    const stage = byId('vp-stage');
    const margin = compact ? 0 : STAGE_MARGIN;
    const centred = !(platform === 'web' && config.isCenter === false);
    const left = centred ? Math.max(margin, Math.floor((stage.clientWidth - w * zoom) / 2)) : margin;
    box.style.margin = `${margin}px ${margin}px ${margin}px ${left}px`;
    byId('vp-zoom').value = zoomMode;
  };

  const effectName = (link) => {
    const effect = link ? link.effect : 'none';
    if (typeof effect === 'number')
      return EFFECT_NAMES[effect] || 'none';
    return EFFECT_NAMES.includes(effect) ? effect : 'none';
  };

  // The key frames of the arriving and the leaving page.
  const keyFrames = (effect, w, h) => {
    const x = (from, to) => [{ transform: `translate(${from}px, 0)` }, { transform: `translate(${to}px, 0)` }];
    const y = (from, to) => [{ transform: `translate(0, ${from}px)` }, { transform: `translate(0, ${to}px)` }];
    switch (effect) {
      case 'pushLeft': return [x(w, 0), x(0, -w)];
      case 'pushRight': return [x(-w, 0), x(0, w)];
      case 'pushUp': return [y(h, 0), y(0, -h)];
      case 'pushDown': return [y(-h, 0), y(0, h)];
      case 'slideLeft': return [x(w, 0), null];
      case 'slideRight': return [x(-w, 0), null];
      case 'slideUp': return [y(h, 0), null];
      case 'slideDown': return [y(-h, 0), null];
      case 'fade': return [[{ opacity: 0 }, { opacity: 1 }], [{ opacity: 1 }, { opacity: 0 }]];
      default: return null;
    }
  };

  const finishRunning = () => {
    for (const animation of running)
      animation.finish();
    running = [];
  };

  const updateTree = () => {
    for (const item of document.querySelectorAll('#vp-tree .vp-tree-page'))
      item.classList.toggle('vp-current', current !== null && item.dataset.pageId === current.id);
    byId('vp-back').disabled = backList.length === 0;
    byId('vp-forward').disabled = forwardList.length === 0;
  };

  // Shows a page, with the link's transition when it has one that applies.
  const show = async (page, link) => {
    const ticket = ++navigation;
    lastOpen = target;
    target = page;
    finishRunning();
    const view = await buildView(page);
    if (ticket !== navigation)
      return;
    finishRunning();
    const previous = currentView;
    const effect = effectName(link);
    const duration = link && Number.isFinite(Number(link.duration)) ? Number(link.duration) : 0;
    const frames = keyFrames(effect, view.width, view.height);
    const animate = previous !== null && isDevice && frames !== null && duration > 0 &&
      previous.page.orientation === page.orientation;

    hideBubble();
    const holder = byId('vp-page');
    const screen = byId('vp-screen');
    const outerLayer = byId('vp-outer');
    outerLayer.replaceChildren(...view.outer);
    // The comment components outside the page move with the page when it scrolls.
    const followScroll = () => {
      if (currentView === view)
        outerLayer.style.transform = `translate(${-view.scroller.scrollLeft}px, ${-view.scroller.scrollTop}px)`;
    };
    view.scroller.addEventListener('scroll', followScroll);
    current = page;
    currentView = view;
    followScroll();
    updateTree();
    if (!animate) {
      holder.replaceChildren(view.root);
      layoutDevice(view);
      setState('ready');
      return;
    }
    // Moving the page it leaves would scroll it back to its top: it leaves where it stood.
    const { scrollLeft, scrollTop } = previous.scroller;
    const leaving = make('div', 'vp-leaving');
    leaving.append(previous.root);
    screen.insertBefore(leaving, holder);
    previous.scroller.scrollLeft = scrollLeft;
    previous.scroller.scrollTop = scrollTop;
    holder.replaceChildren(view.root);
    layoutDevice(view);
    setState('animating');
    const options = { duration, easing: 'linear', fill: 'both' };
    const started = [view.root.animate(frames[0], options)];
    if (frames[1])
      started.push(previous.root.animate(frames[1], options));
    running = started;
    try {
      await Promise.all(started.map((animation) => animation.finished));
    } catch (error) {
      // Cancelled by a later request, which goes on from here.
    }
    leaving.remove();
    for (const animation of started)
      animation.cancel();
    if (ticket === navigation) {
      running = [];
      setState('ready');
    }
  };

  // A link or the tree: the page left goes on the back list (once), the forward list empties.
  const navigate = (page, link) => {
    if (target && page.id !== target.id) {
      if (backList[backList.length - 1] !== target.id)
        backList.push(target.id);
      forwardList = [];
    }
    show(page, link);
  };

  const goBack = (link) => {
    while (backList.length > 0) {
      const page = pageById.get(backList.pop());
      if (!page)
        continue;
      if (target)
        forwardList.push(target.id);
      show(page, link);
      return;
    }
    updateTree();
  };

  const goForward = () => {
    while (forwardList.length > 0) {
      const page = pageById.get(forwardList.pop());
      if (!page)
        continue;
      if (target)
        backList.push(target.id);
      show(page, null);
      return;
    }
    updateTree();
  };

  const buildTree = () => {
    const fill = (list, items) => {
      for (const item of Array.isArray(items) ? items : []) {
        if (!item || typeof item !== 'object')
          continue;
        const entry = make('li');
        const label = make('span', 'vp-tree-label');
        label.textContent = typeof item.title === 'string' ? item.title : '';
        entry.append(label);
        if (item.isDir === true) {
          entry.className = 'vp-tree-dir';
          const children = make('ul');
          label.addEventListener('click', () => entry.classList.toggle('vp-collapsed'));
          fill(children, item.pages);
          entry.append(children);
        } else if (pageById.has(item.id)) {
          entry.className = 'vp-tree-page';
          entry.dataset.pageId = item.id;
          label.addEventListener('click', () => {
            navigate(pageById.get(item.id), null);
            closeOnPhone();
          });
        } else {
          continue;
        }
        list.append(entry);
      }
    };
    fill(byId('vp-tree'), data.pages);
  };

  const setSide = (open) => {
    document.body.classList.toggle('vp-side-open', open);
    if (currentView)
      applyZoom();
    const toggle = byId('vp-side-toggle');
    // On a phone a small round button drawn by the style sheet.
    toggle.textContent = compact ? '' : open ? '\u00ab' : '\u00bb';
    toggle.title = open ? T.hidePanel : T.showPanel;
    toggle.setAttribute('aria-label', toggle.title);
  };

  // On a phone the panel covers the page: a command or a page chosen in it closes it.
  const closeOnPhone = () => {
    if (compact)
      setSide(false);
  };

  const setCompact = (value) => {
    compact = value;
    document.body.classList.toggle('vp-compact', compact);
    setSide(document.body.classList.contains('vp-side-open'));
    if (currentView)
      layoutDevice(currentView);
  };

  const setTexts = () => {
    document.documentElement.lang = english ? 'en' : 'zh-CN';
    document.title = typeof meta.title === 'string' ? meta.title : '';
    byId('vp-side-title').textContent = document.title;
    for (const key of ['home', 'back', 'forward', 'replay']) {
      byId(`vp-${key}`).textContent = T[key];
      byId(`vp-${key}`).title = T[key];
    }
    byId('vp-zoom-label').textContent = T.zoom;
    for (const option of byId('vp-zoom').options)
      option.textContent = T[option.value];
    byId('vp-tree-title').textContent = T.pages;
  };

  const setLoading = () => {
    const info = typeof config.loadInfo === 'string' && config.loadInfo !== '' ? config.loadInfo : T.loading;
    byId('vp-load-info').textContent = info;
    const logo = typeof config.logoPath === 'string' ? config.logoPath : '';
    // Only a file of the package itself.
    if (/^[A-Za-z0-9._-]+$/.test(logo) && !logo.startsWith('.')) {
      byId('vp-logo').src = logo;
      byId('vp-logo').hidden = false;
    }
    const home = typeof meta.homeUrl === 'string' ? meta.homeUrl : '';
    if (home !== '') {
      try {
        const url = new URL(home);
        if (url.protocol === 'http:' || url.protocol === 'https:') {
          const link = byId('vp-home-link');
          link.href = url.href;
          link.textContent = T.madeWith;
          link.hidden = false;
        }
      } catch (error) {
        // Not an address: no link.
      }
    }
  };

  const start = () => {
    setTexts();
    setLoading();
    const stage = byId('vp-stage');
    if (typeof config.backgroundColor === 'string' && /^#[0-9a-fA-F]{6}$/.test(config.backgroundColor))
      stage.style.backgroundColor = config.backgroundColor;
    document.body.classList.toggle('vp-show-links', config.showLinks !== false);
    document.body.classList.toggle('vp-hover-links', config.showLinkWhenHovered !== false);
    buildTree();
    document.body.classList.toggle('vp-compact', compact);
    // A phone starts with the page alone, fitted to the screen's width.
    if (compact)
      zoomMode = 'fit';
    setSide(!compact && config.showLeftPanel !== false);
    compactMedia.addEventListener('change', () => setCompact(compactMedia.matches));
    // Turning the phone fits the page again.
    sidewaysMedia.addEventListener('change', () => {
      if (currentView)
        applyZoom();
    });
    document.addEventListener('pointerdown', (event) => {
      touched = event.pointerType === 'touch' || event.pointerType === 'pen';
    }, true);
    byId('vp-side-toggle').addEventListener('click', () =>
      setSide(!document.body.classList.contains('vp-side-open')));
    // On a phone a tap beside the open panel closes it and does nothing else.
    byId('vp-stage').addEventListener('click', (event) => {
      if (compact && document.body.classList.contains('vp-side-open')) {
        event.preventDefault();
        event.stopPropagation();
        setSide(false);
      }
    }, true);
    // A tap outside the page's remark areas hides the bubble.
    document.addEventListener('click', (event) => {
      if ((compact || touched) && event !== remarkShownBy)
        hideBubble();
    });
    // Home and replay leave the history as it is, as in the program's own preview.
    byId('vp-home').addEventListener('click', () => {
      if (pages.length > 0)
        show(pages[0], null);
      closeOnPhone();
    });
    byId('vp-back').addEventListener('click', () => {
      goBack(null);
      closeOnPhone();
    });
    byId('vp-forward').addEventListener('click', () => {
      goForward();
      closeOnPhone();
    });
    byId('vp-replay').addEventListener('click', () => {
      if (lastOpen)
        show(lastOpen, null);
      closeOnPhone();
    });
    byId('vp-zoom').addEventListener('change', (event) => {
      zoomMode = event.target.value in ZOOMS || event.target.value === 'fit' ? event.target.value : 'normal';
      applyZoom();
    });
    window.addEventListener('resize', applyZoom);
    if (pages.length === 0) {
      setState('ready');
      return;
    }
    show(pages[0], null);
  };

  start();
})();
